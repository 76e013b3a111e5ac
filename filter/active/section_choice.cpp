#include "varnel/filter/active/section_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "varnel/filter/active/active_cascade.h"

namespace varnel::filter {

namespace {

// Where the automatic choice stops taking a one-op-amp circuit (see
// automaticCandidates).
constexpr double kSallenKeyHighestQ = 2;
constexpr double kMultipleFeedbackHighestQ = 10;
// Equal-component Sallen-Key needs K = 3 - 1/Q >= 1 with a margin, so that
// its RF is a resistor and not a short.
constexpr double kEqualComponentLowestQ = 0.51;
// The gain distribution's rounding: a gain this much above a circuit's
// largest is taken as its largest.
constexpr double kGainMargin = 1.001;
// The capacitors considered: 1 pF .. 1 mF.
constexpr double kSmallestFarad = 1e-12;
constexpr int kCapacitorDecades = 9;

std::string formatted(const char* format, double value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool isLowOrHighPass(SectionShape shape) { return shape == SectionShape::LowPass || shape == SectionShape::HighPass; }

std::string nameOf(SectionTopology topology) {
    switch (topology) {
        case SectionTopology::SallenKeyUnity:
            return "Sallen-Key";
        case SectionTopology::SallenKeyEqual:
            return "equal-component Sallen-Key";
        case SectionTopology::MultipleFeedback:
            return "multiple-feedback";
        case SectionTopology::TowThomas:
            return "Tow-Thomas";
        case SectionTopology::FirstOrderRc:
            return "buffered RC";
    }
    return "";
}

std::string shapeName(SectionShape shape) {
    switch (shape) {
        case SectionShape::LowPass:
            return "low-pass";
        case SectionShape::HighPass:
            return "high-pass";
        case SectionShape::BandPass:
            return "band-pass";
        case SectionShape::Notch:
            return "notch";
        default:
            return "first-order section";
    }
}

std::string article(const std::string& word) {
    return std::string(word.front() == 'a' || word.front() == 'e' || word.front() == 'i' || word.front() == 'o' ? "an "
                                                                                                                : "a ") +
           word;
}

}  // namespace

std::optional<SectionTopology> askedTopology(TopologyChoice choice) {
    switch (choice) {
        case TopologyChoice::SallenKey:
            return SectionTopology::SallenKeyUnity;
        case TopologyChoice::SallenKeyEqual:
            return SectionTopology::SallenKeyEqual;
        case TopologyChoice::MultipleFeedback:
            return SectionTopology::MultipleFeedback;
        case TopologyChoice::Biquad:
            return SectionTopology::TowThomas;
        case TopologyChoice::Auto:
            break;
    }
    return std::nullopt;
}

std::string whyNotRealisable(SectionTopology topology, const SectionTarget& target) {
    const SectionShape shape = target.shape;
    if (isFirstOrder(shape) != (topology == SectionTopology::FirstOrderRc))
        return isFirstOrder(shape) ? "a first-order section is built as an RC with a follower"
                                   : "a buffered RC is first-order";
    if (topology == SectionTopology::FirstOrderRc || topology == SectionTopology::TowThomas) return "";
    if (topology == SectionTopology::MultipleFeedback ? shape == SectionShape::Notch : !isLowOrHighPass(shape))
        return article(shapeName(shape)) + " has no " + nameOf(topology) + " form";
    if (topology == SectionTopology::SallenKeyEqual && target.q < kEqualComponentLowestQ)
        return "its gain 3 - 1/Q is below 1 at Q " + formatted("%.4f", target.q) + " (it needs Q >= " +
               formatted("%.2f", kEqualComponentLowestQ) + ")";
    const double largest = largestGain(topology, target);
    if (!hasFixedGain(topology, target) && target.gain > kGainMargin * largest) {
        const std::string limit = topology == SectionTopology::MultipleFeedback
                                      ? "at most Q^2 = " + formatted("%.4f", largest) + " at Q " + formatted("%.4f", target.q)
                                      : "at most " + formatted("%.4g", largest);
        return "it gives a gain of " + limit + " and the section needs " + formatted("%.4f", target.gain);
    }
    return "";
}

std::vector<SectionTopology> automaticCandidates(const SectionTarget& target) {
    if (isFirstOrder(target.shape)) return {SectionTopology::FirstOrderRc};
    std::vector<SectionTopology> candidates;
    const auto consider = [&](SectionTopology topology, double highestQ) {
        if (target.q <= highestQ && whyNotRealisable(topology, target).empty()) candidates.push_back(topology);
    };
    consider(SectionTopology::SallenKeyUnity, kSallenKeyHighestQ);
    consider(SectionTopology::MultipleFeedback, kMultipleFeedbackHighestQ);
    candidates.push_back(SectionTopology::TowThomas);
    return candidates;
}

bool resistorsInRange(const ActiveSection& section) {
    return std::all_of(section.parts.begin(), section.parts.end(), [](const SectionPart& part) {
        return part.kind != PartKind::Resistor ||
               (part.value >= kLowestResistorOhm && part.value <= kHighestResistorOhm);
    });
}

std::optional<double> capacitorInRange(const SectionTarget& target, SectionTopology topology, double startFarad,
                                       Series series) {
    std::vector<double> candidates;
    for (int decade = 0; decade < kCapacitorDecades; ++decade)
        for (const double mantissa : seriesValues(series))
            candidates.push_back(mantissa * kSmallestFarad * std::pow(10.0, decade));
    std::stable_sort(candidates.begin(), candidates.end(), [startFarad](double a, double b) {
        return std::abs(std::log(a / startFarad)) < std::abs(std::log(b / startFarad));
    });
    for (const double farad : candidates)
        if (resistorsInRange(designSection(target, topology, farad, series))) return farad;
    return std::nullopt;
}

SectionChoice chooseSection(const SectionTarget& target, TopologyChoice choice, Series series,
                            std::optional<double> fixedFarad,
                            const std::function<bool(const SectionTarget&, SectionTopology, double)>& accepts) {
    const double startFarad = fixedFarad.value_or(startingCapacitor(target.poleRadPerS, series));
    const std::vector<SectionTopology> automatic = automaticCandidates(target);
    // A first-order section is an RC with a follower whatever is asked: no
    // circuit of the choice has a first-order form, and that is no news.
    const auto asked = isFirstOrder(target.shape) ? std::nullopt : askedTopology(choice);
    if (asked) {
        const std::string reason = whyNotRealisable(*asked, target);
        if (reason.empty()) {
            double farad = startFarad;
            if (!fixedFarad) farad = capacitorInRange(target, *asked, startFarad, series).value_or(startFarad);
            return {*asked, farad, std::nullopt};
        }
        // The asked circuit cannot: the automatic choice builds it, and says so.
        SectionChoice chosen = chooseSection(target, TopologyChoice::Auto, series, fixedFarad, accepts);
        chosen.substitution = TopologySubstitution{0, *asked, chosen.topology, reason};
        return chosen;
    }
    for (const SectionTopology topology : automatic) {
        if (fixedFarad) {
            if (resistorsInRange(designSection(target, topology, *fixedFarad, series)) &&
                accepts(target, topology, *fixedFarad))
                return {topology, *fixedFarad, std::nullopt};
            continue;
        }
        if (const auto farad = capacitorInRange(target, topology, startFarad, series))
            if (accepts(target, topology, *farad)) return {topology, *farad, std::nullopt};
    }
    for (const SectionTopology topology : automatic)
        if (accepts(target, topology, startFarad)) return {topology, startFarad, std::nullopt};
    return {automatic.front(), startFarad, std::nullopt};
}

}  // namespace varnel::filter
