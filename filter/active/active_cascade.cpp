// Factoring the transformed function into sections and building the cascade.

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/active/cascade_order.h"

#include "varnel/filter/active/section_peaks.h"

#include <algorithm>
#include <span>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/gbw_compensation.h"

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

constexpr double kTwoPi = 2 * std::numbers::pi;

// The two roots of s^2 - b s + c = 0 (b complex, c real and positive).
std::array<Complex, 2> quadraticRoots(Complex b, double c) {
    const Complex root = std::sqrt(b * b - 4 * c);
    // The root of larger magnitude first, the other from c / it (no cancellation).
    const Complex first = (b + (std::real(std::conj(b) * root) >= 0 ? root : -root)) / 2.0;
    return {first, c / first};
}

// The poles of the transformed function, all of them.
std::vector<Complex> mappedPoles(const LowPassFunction& function, const FrequencyMap& map) {
    std::vector<Complex> poles;
    const double w0Squared = map.centreRadPerS * map.centreRadPerS;
    for (const Complex p : function.poles) {
        switch (map.response) {
            case Response::LowPass:
                poles.push_back(map.edgeRadPerS * p);
                break;
            case Response::HighPass:
                poles.push_back(map.edgeRadPerS / p);
                break;
            case Response::BandPass:
                for (const Complex r : quadraticRoots(p * map.bandwidthRadPerS, w0Squared)) poles.push_back(r);
                break;
            case Response::BandReject:
                for (const Complex r : quadraticRoots(map.bandwidthRadPerS / p, w0Squared)) poles.push_back(r);
                break;
        }
    }
    return poles;
}

// A zero at +-j z of the normalised function falls, in a band filter, at the
// two frequencies w with (w0^2 - w^2) / (B w) = z (band-pass) or
// B w / (w0^2 - w^2) = z (band-reject): w = (u + sqrt(u^2 + 4 w0^2)) / 2 and
// w0^2 / w, u = B z or B / z.
std::array<double, 2> bandZeros(double u, double w0) {
    const double high = (u + std::sqrt(u * u + 4 * w0 * w0)) / 2;
    return {w0 * w0 / high, high};
}

struct MappedZeros {
    std::vector<double> finiteRadPerS;  // pairs on the j w axis, by their positive frequency
    int atOrigin = 0;
    int atInfinity = 0;
};

MappedZeros mappedZeros(const LowPassFunction& function, const FrequencyMap& map) {
    MappedZeros zeros;
    const int atInfinity = function.order - 2 * static_cast<int>(function.zeroRadPerS.size());
    for (const double z : function.zeroRadPerS) {
        switch (map.response) {
            case Response::LowPass:
                zeros.finiteRadPerS.push_back(map.edgeRadPerS * z);
                break;
            case Response::HighPass:
                zeros.finiteRadPerS.push_back(map.edgeRadPerS / z);
                break;
            case Response::BandPass:
                for (const double w : bandZeros(map.bandwidthRadPerS * z, map.centreRadPerS))
                    zeros.finiteRadPerS.push_back(w);
                break;
            case Response::BandReject:
                for (const double w : bandZeros(map.bandwidthRadPerS / z, map.centreRadPerS))
                    zeros.finiteRadPerS.push_back(w);
                break;
        }
    }
    switch (map.response) {
        case Response::LowPass:
            zeros.atInfinity = atInfinity;
            break;
        case Response::HighPass:
            zeros.atOrigin = atInfinity;
            break;
        case Response::BandPass:
            zeros.atOrigin = atInfinity;
            zeros.atInfinity = atInfinity;
            break;
        case Response::BandReject:
            zeros.finiteRadPerS.insert(zeros.finiteRadPerS.end(), atInfinity, map.centreRadPerS);
            break;
    }
    return zeros;
}

// Second-order denominators from the poles: a complex pole of positive
// imaginary part with its conjugate, real poles two by two; a real pole
// left over is a first-order section (w0 = -p, q = 0).
std::vector<SectionTarget> denominators(const std::vector<Complex>& poles) {
    std::vector<SectionTarget> sections;
    std::vector<double> real;
    for (const Complex p : poles) {
        const double w0 = std::abs(p);
        if (std::abs(p.imag()) <= 1e-9 * w0) {
            real.push_back(p.real());
        } else if (p.imag() > 0) {
            sections.push_back({SectionShape::LowPass, w0, w0 / (-2 * p.real()), 0, 1});
        }
    }
    std::sort(real.begin(), real.end());
    for (std::size_t i = 0; i + 1 < real.size(); i += 2) {
        const double w0 = std::sqrt(real[i] * real[i + 1]);
        sections.push_back({SectionShape::LowPass, w0, w0 / -(real[i] + real[i + 1]), 0, 1});
    }
    if (real.size() % 2 == 1) sections.push_back({SectionShape::FirstOrderLowPass, -real.back(), 0, 0, 1});
    return sections;
}

// Zero pairs to the second-order sections, the nearest pair (in log
// frequency) first, so that each notch sits with the pole it shapes.
void assignFiniteZeros(std::vector<SectionTarget>& sections, std::vector<double> zeros) {
    while (!zeros.empty()) {
        double best = HUGE_VAL;
        std::size_t bestSection = sections.size();
        std::size_t bestZero = 0;
        for (std::size_t s = 0; s < sections.size(); ++s) {
            if (isFirstOrder(sections[s].shape) || sections[s].shape == SectionShape::Notch) continue;
            for (std::size_t z = 0; z < zeros.size(); ++z) {
                const double distance = std::abs(std::log(zeros[z] / sections[s].poleRadPerS));
                if (distance < best) {
                    best = distance;
                    bestSection = s;
                    bestZero = z;
                }
            }
        }
        if (bestSection == sections.size()) return;
        sections[bestSection].shape = SectionShape::Notch;
        sections[bestSection].zeroRadPerS = zeros[bestZero];
        zeros.erase(zeros.begin() + static_cast<std::ptrdiff_t>(bestZero));
    }
}

// A first-order section takes one zero, at 0 (high-pass) where those are
// at least as many as at infinity.
void assignFirstOrderZero(SectionTarget& section, int& atOrigin, int& atInfinity) {
    section.shape = atOrigin > 0 && atOrigin >= atInfinity ? SectionShape::FirstOrderHighPass
                                                           : SectionShape::FirstOrderLowPass;
    (section.shape == SectionShape::FirstOrderHighPass ? atOrigin : atInfinity) -= 1;
}

// The zeros at 0 and infinity that remain: a second-order section takes two
// of the more numerous kind, or one of each (band-pass).
void assignOuterZeros(std::vector<SectionTarget>& sections, int atOrigin, int atInfinity) {
    for (SectionTarget& section : sections) {
        if (section.shape == SectionShape::Notch) continue;
        if (isFirstOrder(section.shape)) {
            assignFirstOrderZero(section, atOrigin, atInfinity);
            continue;
        }
        if (atOrigin >= 2 && atOrigin > atInfinity) {
            section.shape = SectionShape::HighPass;
            atOrigin -= 2;
        } else if (atInfinity >= 2 && atInfinity > atOrigin) {
            section.shape = SectionShape::LowPass;
            atInfinity -= 2;
        } else {
            section.shape = SectionShape::BandPass;
            atOrigin -= 1;
            atInfinity -= 1;
        }
    }
}

// The low-and-high-pass form: the zeros at 0 go in pairs to the sections of
// the lowest pole frequencies (high-pass), those at infinity to the highest
// (low-pass), and a pair of one of each, if left, to the one between
// (band-pass). First-order sections as in assignOuterZeros.
void assignOuterZerosSplit(std::vector<SectionTarget>& sections, int atOrigin, int atInfinity) {
    std::vector<SectionTarget*> open;
    for (SectionTarget& section : sections) {
        if (section.shape == SectionShape::Notch) continue;
        if (isFirstOrder(section.shape)) {
            assignFirstOrderZero(section, atOrigin, atInfinity);
            continue;
        }
        open.push_back(&section);
    }
    std::stable_sort(open.begin(), open.end(),
                     [](const SectionTarget* a, const SectionTarget* b) { return a->poleRadPerS < b->poleRadPerS; });
    const std::size_t highPass = std::min<std::size_t>(std::max(atOrigin, 0) / 2, open.size());
    const std::size_t lowPass = std::min<std::size_t>(std::max(atInfinity, 0) / 2, open.size() - highPass);
    for (std::size_t k = 0; k < open.size(); ++k)
        open[k]->shape = k < highPass                   ? SectionShape::HighPass
                         : k >= open.size() - lowPass ? SectionShape::LowPass
                                                      : SectionShape::BandPass;
}

// The orders in which first-order sections come first, then by Q.
double orderingQ(const SectionTarget& section) { return isFirstOrder(section.shape) ? 0 : section.q; }

// Each section whose circuit leaves its gain free is given the gain that
// makes the peak of the cascade up to its output 1 (the peak of the whole
// function, |H| <= 1); fixed-gain sections keep theirs. The circuit of each
// section is chosen for the gain it must give (section_choice.h): a section
// the asked circuit cannot realise is built by the automatic choice and the
// substitution kept with its reason.
struct SectionPlan {
    std::vector<SectionTarget> targets;
    std::vector<SectionChoice> choices;
};

SectionPlan planSections(std::vector<SectionTarget> targets, const CascadeOptions& options) {
    const auto accepts = [&options](const SectionTarget& t, SectionTopology topology, double farad) {
        if (!(options.gbwHz > 0 && options.gbwCompensation)) return true;
        return compensatedSection(t, topology, farad, options.capacitorSeries, options.gbwHz).has_value();
    };
    SectionPlan plan;
    const std::vector<double> grid = peakGridRadPerS(targets);
    for (std::size_t k = 0; k < targets.size(); ++k) {
        SectionTarget& t = targets[k];
        t.gain = 1;
        t.gain = 1 / largestOutput(std::span(targets).first(k + 1), grid);
        const auto asked = askedTopology(options.topology);
        if (asked && hasFixedGain(*asked, t) && whyNotRealisable(*asked, t).empty()) t.gain = fixedGain(*asked, t);
        SectionChoice choice =
            chooseSection(t, options.topology, options.capacitorSeries, options.capacitorFarad, accepts);
        t.gain = hasFixedGain(choice.topology, t) ? fixedGain(choice.topology, t)
                                                  : std::min(t.gain, largestGain(choice.topology, t));
        plan.choices.push_back(std::move(choice));
    }
    plan.targets = std::move(targets);
    return plan;
}

struct BuiltSections {
    std::vector<ActiveSection> sections;
    std::vector<int> uncompensated;
    std::vector<TopologySubstitution> substitutions;
};

BuiltSections buildSections(std::vector<SectionTarget> factored, const CascadeOptions& options) {
    const SectionPlan plan = planSections(std::move(factored), options);
    BuiltSections built;
    for (std::size_t k = 0; k < plan.targets.size(); ++k) {
        const SectionTarget& target = plan.targets[k];
        const SectionChoice& choice = plan.choices[k];
        if (choice.substitution) {
            built.substitutions.push_back(*choice.substitution);
            built.substitutions.back().section = static_cast<int>(k) + 1;
        }
        built.sections.push_back(designSection(target, choice.topology, choice.capacitorFarad, options.capacitorSeries));
        if (options.gbwHz > 0 && options.gbwCompensation) {
            if (auto compensated = compensatedSection(target, choice.topology, choice.capacitorFarad,
                                                      options.capacitorSeries, options.gbwHz))
                built.sections.back() = std::move(*compensated);
            else
                built.uncompensated.push_back(static_cast<int>(k) + 1);
        }
    }
    return built;
}

// A point of the pass band where neither function vanishes.
Complex passBandPoint(const FrequencyMap& map) {
    switch (map.response) {
        case Response::LowPass:
        case Response::HighPass:
            return {0, map.edgeRadPerS};
        case Response::BandPass:
            return {0, map.centreRadPerS};
        case Response::BandReject:
            return {0, map.centreRadPerS / 1000};
    }
    return {0, 1};
}

Complex evaluatePolynomial(const std::array<double, 3>& c, Complex s) { return (c[2] * s + c[1]) * s + c[0]; }

}  // namespace

FrequencyMap frequencyMapOf(Response response, const OrderEstimate& estimate) {
    FrequencyMap map;
    map.response = response;
    map.edgeRadPerS = kTwoPi * estimate.lowPassEdgeHz;
    map.centreRadPerS = kTwoPi * std::sqrt(estimate.centreHzSquared);
    map.bandwidthRadPerS = kTwoPi * estimate.bandwidthHz;
    return map;
}

std::vector<SectionTarget> factorSections(const LowPassFunction& function, const FrequencyMap& map, BandForm form) {
    std::vector<SectionTarget> sections = denominators(mappedPoles(function, map));
    const MappedZeros zeros = mappedZeros(function, map);
    assignFiniteZeros(sections, zeros.finiteRadPerS);
    if (form == BandForm::LowAndHighPass)
        assignOuterZerosSplit(sections, zeros.atOrigin, zeros.atInfinity);
    else
        assignOuterZeros(sections, zeros.atOrigin, zeros.atInfinity);
    std::stable_sort(sections.begin(), sections.end(),
                     [](const SectionTarget& a, const SectionTarget& b) { return orderingQ(a) < orderingQ(b); });
    return sections;
}

Complex mappedTransferAt(const LowPassFunction& function, const FrequencyMap& map, Complex s) {
    Complex normalised;
    switch (map.response) {
        case Response::LowPass:
            normalised = s / map.edgeRadPerS;
            break;
        case Response::HighPass:
            normalised = map.edgeRadPerS / s;
            break;
        case Response::BandPass:
            normalised = (s * s + map.centreRadPerS * map.centreRadPerS) / (map.bandwidthRadPerS * s);
            break;
        case Response::BandReject:
            normalised = map.bandwidthRadPerS * s / (s * s + map.centreRadPerS * map.centreRadPerS);
            break;
    }
    return transferAt(function, normalised);
}

Complex sectionTransferAt(const ActiveSection& section, Complex s) {
    const SectionCoefficients h = coefficientsOf(section);
    return evaluatePolynomial(h.numerator, s) / evaluatePolynomial(h.denominator, s);
}

namespace {

// A starting capacitor at the edge of the doubles (5e-324 F) gives
// resistors beyond them; such a cascade has no number to show or build.
void refuseUnrepresentable(const ActiveCascade& cascade) {
    for (std::size_t k = 0; k < cascade.sections.size(); ++k)
        for (const SectionPart& part : cascade.sections[k].parts)
            if (!std::isfinite(part.value) || !(part.value > 0))
                throw std::invalid_argument("the value of " + part.name + " in section " + std::to_string(k + 1) +
                                            " overflows or vanishes; choose another capacitor");
    if (!std::isfinite(cascade.referenceGain) || !(cascade.referenceGain > 0))
        throw std::invalid_argument("the pass-band gain overflows or vanishes for these values");
}

}  // namespace

ActiveCascade designCascade(const Requirements& requirements, const OrderEstimate& estimate, int order,
                            const CascadeOptions& options) {
    ActiveCascade cascade;
    cascade.requirements = requirements;
    cascade.gbwHz = options.gbwHz;
    cascade.slewVoltsPerSecond = options.slewVoltsPerSecond;
    const NormalisedScheme scheme{std::abs(requirements.passAttenuationDb), std::abs(requirements.stopAttenuationDb),
                                  estimate.selectivity};
    cascade.function = approximate(requirements.approximation, order, scheme);
    cascade.map = frequencyMapOf(requirements.response, estimate);
    cascade.bandForm = BandForm::BandPassSections;
    BuiltSections built = buildSections(factorSections(cascade.function, cascade.map, cascade.bandForm), options);
    if (requirements.response == Response::BandPass) {
        BuiltSections split = buildSections(factorSections(cascade.function, cascade.map, BandForm::LowAndHighPass), options);
        cascade.formDemandHz = {gainBandwidthDemandHz(built.sections), gainBandwidthDemandHz(split.sections)};
        if (cascade.formDemandHz[1] < cascade.formDemandHz[0]) {
            built = std::move(split);
            cascade.bandForm = BandForm::LowAndHighPass;
        }
    }
    cascade.sections = std::move(built.sections);
    cascade.uncompensated = std::move(built.uncompensated);
    cascade.substitutions = std::move(built.substitutions);
    cascade.gbwCompensated = options.gbwHz > 0 && options.gbwCompensation;
    const Complex s = passBandPoint(cascade.map);
    Complex product = 1;
    // A pre-distorted cascade is what it is with its op-amps: its gain is taken with them.
    for (const ActiveSection& section : cascade.sections)
        product *= cascade.gbwCompensated ? solveSection(section, s, cascade.gbwHz) : sectionTransferAt(section, s);
    cascade.referenceGain = std::abs(product) / std::abs(mappedTransferAt(cascade.function, cascade.map, s));
    refuseUnrepresentable(cascade);
    return cascade;
}

double neededGainBandwidthHz(const ActiveSection& section) {
    const SectionTarget& t = section.target;
    const double f0 = t.poleRadPerS / kTwoPi;
    if (isFirstOrder(t.shape)) return kGainBandwidthFactor * f0;
    return kGainBandwidthFactor * f0 * t.q * std::max(t.gain, 1.0);
}

double gainBandwidthDemandHz(const std::vector<ActiveSection>& sections) {
    double sum = 0;
    for (const ActiveSection& section : sections)
        sum += neededGainBandwidthHz(section) * static_cast<double>(section.amplifiers.size());
    return sum;
}

double neededSlewRate(const ActiveSection& section) { return section.target.poleRadPerS * kFullScalePeakVolts; }

std::vector<CascadeNote> cascadeNotes(const ActiveCascade& cascade) {
    std::vector<CascadeNote> notes;
    for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
        const ActiveSection& section = cascade.sections[k];
        const int number = static_cast<int>(k) + 1;
        for (const SectionPart& part : section.parts) {
            if (part.kind == PartKind::Resistor &&
                (part.value < kLowestResistorOhm || part.value > kHighestResistorOhm))
                notes.push_back({CascadeNoteKind::ResistorRange, number, part.name, part.value});
        }
        const bool compensated = cascade.gbwCompensated && std::find(cascade.uncompensated.begin(), cascade.uncompensated.end(),
                                                                     number) == cascade.uncompensated.end();
        if (cascade.gbwHz > 0 && !compensated && cascade.gbwHz < neededGainBandwidthHz(section))
            notes.push_back({CascadeNoteKind::GainBandwidth, number, "", neededGainBandwidthHz(section)});
        if (cascade.slewVoltsPerSecond > 0 && cascade.slewVoltsPerSecond < neededSlewRate(section))
            notes.push_back({CascadeNoteKind::SlewRate, number, "", neededSlewRate(section)});
    }
    return notes;
}

int cascadeOrderOf(const OrderEstimate& estimate) {
    return estimate.order == kLowestActiveOrder && estimate.realOrder < 1 ? 1 : estimate.order;
}

}  // namespace varnel::filter
