#include "tools/varnel_design/report.h"

#include <array>
#include <cstdio>
#include <sstream>

#include "record/element_list.h"
#include "record/gain_resistors.h"
#include "varnel/filter/value_spread.h"
#include "tools/varnel_design/coupled_report.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

using filter::Response;

std::string responseWords(Response response) {
    switch (response) {
        case Response::LowPass: return "low-pass";
        case Response::HighPass: return "high-pass";
        case Response::BandPass: return "band-pass";
        default: return "band-reject";
    }
}

// Which band each edge bounds, f1 first.
std::array<const char*, 4> edgeBands(Response response) {
    switch (response) {
        case Response::LowPass: return {"pass", "stop", "", ""};
        case Response::HighPass: return {"stop", "pass", "", ""};
        case Response::BandPass: return {"stop", "pass", "pass", "stop"};
        default: return {"pass", "stop", "stop", "pass"};
    }
}

std::string decibels(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%g dB", db);
    return text;
}

void writeHeading(std::ostringstream& out, const record::DesignInputs& inputs, const filter::Design& design) {
    const auto& requirements = design.requirements;
    const bool passive = requirements.kind == filter::FilterKind::Passive;
    out << (passive ? "Passive " : "Active ")
        << familyName(requirements.approximation) << " "
        << responseWords(requirements.response) << " filter, "
        << (passive ? (design.coupled ? couplingWords(design.coupled->coupling)
                       : inputs.options.passive.form == filter::LadderForm::T ? "T ladder" : "Pi ladder")
                    : (inputs.options.active.equal == filter::EqualParts::Capacitors
                           ? "Sallen-Key sections with equal capacitors"
                           : "Sallen-Key sections with equal resistors"))
        << "\n";
    out << "  pass band loss at most " << decibels(requirements.passAttenuationDb) << ", stop band loss at least "
        << decibels(requirements.stopAttenuationDb) << "\n";
    const auto bands = edgeBands(requirements.response);
    for (int k = 0; k < record::edgeCount(requirements.response); ++k) {
        const auto edge = static_cast<std::size_t>(k);
        out << "  f" << k + 1 << " = " << engineeringTrimmed(requirements.edgeHz[edge], "Hz") << " (" << bands[edge]
            << " band edge)";
        if (design.estimate.edgeHz[edge] != requirements.edgeHz[edge])
            out << ", designed for " << engineeringTrimmed(design.estimate.edgeHz[edge], "Hz")
                << " (geometric symmetry)";
        out << "\n";
    }
}

// How a ladder was made to end in the load asked for.
std::string terminationText(const filter::Design& design) {
    if (!design.termination) return {};
    const filter::LoadTermination& termination = *design.termination;
    std::string text = "Load " + engineeringTrimmed(termination.askedLoadOhm, "\u03a9") + " as asked:";
    if (termination.reflectionZeroAtDc)
        text += " the even order's equal-termination form (lowest reflection zero moved to DC)";
    if (termination.mismatchLossDb > 0) {
        char loss[160];
        std::snprintf(loss, sizeof loss, "%s mismatch loss %.4f dB at DC, the function designed for the scheme's "
                      "losses less it", termination.reflectionZeroAtDc ? ";" : "", termination.mismatchLossDb);
        text += loss;
    }
    return text + "\n";
}

// Where a chosen order differs from the estimate, what it gives up or
// where its margin lies.
std::string orderMarginText(const filter::Design& design) {
    char text[256];
    if (design.termination && design.termination->orderRaisedFrom) {
        std::snprintf(text, sizeof text, "  the load asked for needs order %d where the scheme alone needs %d\n",
                      design.order, *design.termination->orderRaisedFrom);
        return text;
    }
    if (design.orderRaisedFrom) {
        std::snprintf(text, sizeof text,
                      "  the estimated order %d has no ladder of positive elements; %d is the lowest above it that "
                      "has one\n",
                      *design.orderRaisedFrom, design.order);
        return text;
    }
    if (design.reachedStopLossDb) {
        std::snprintf(text, sizeof text,
                      "  below the estimate: the pass-band loss and both edges kept, the largest stop-band loss order "
                      "%d reaches at the stop edge is %.2f dB\n",
                      design.order, *design.reachedStopLossDb);
        return text;
    }
    if (design.order <= design.estimate.order || design.requirements.kind != filter::FilterKind::Passive) return {};
    const bool inverse = design.requirements.approximation == filter::Approximation::InverseChebyshev;
    const bool elliptic = design.requirements.approximation == filter::Approximation::Elliptic;
    return inverse    ? "  above the estimate: the margin lies in the pass band (the stop band keeps its loss from the "
                        "stop edge on)\n"
           : elliptic ? "  above the estimate: the margin lies in the stop band (it keeps its loss and begins below "
                        "the stop edge)\n"
                      : "  above the estimate: the margin lies in the stop band (the pass edge keeps its loss)\n";
}

void writeOrder(std::ostringstream& out, const record::DesignInputs& inputs, const filter::Design& design) {
    char realOrder[32];
    std::snprintf(realOrder, sizeof realOrder, "%.4f", design.estimate.realOrder);
    const bool beyondCounting = design.estimate.order >= filter::kLargestEstimatedOrder;
    out << "Order: the scheme needs " << realOrder << ", estimated "
        << (beyondCounting ? "more than " : "") << design.estimate.order << "; designed "
        << design.order << (inputs.options.order != 0 ? " (chosen)" : "") << "\n";
    out << orderMarginText(design);
    out << terminationText(design);
    const auto zeros = filter::transmissionZerosHz(design.function, design.requirements.response, design.estimate);
    if (zeros.empty()) return;
    out << "Transmission zeros (notches):";
    for (std::size_t k = 0; k < zeros.size(); ++k) out << (k == 0 ? " " : ", ") << engineering(zeros[k], "Hz");
    out << "\n";
}

void writeElements(std::ostringstream& out, const std::vector<record::NamedElement>& elements) {
    for (const auto& element : elements) {
        out << "  " << padded(element.designator(), 4) << " = "
            << padded(engineering(element.value, symbolOf(element.kind)), 15) << "  " << roleOf(element) << "\n";
    }
}

// The largest value of a kind over the smallest, and the two values.
std::string spreadText(const char* kind, double largest, double smallest, const char* unit) {
    char ratio[64];
    std::snprintf(ratio, sizeof ratio, "%.4g:1", largest / smallest);
    return std::string(kind) + " " + ratio + " (" + engineering(largest, unit) + " / " + engineering(smallest, unit) +
           ")";
}

void writeSpread(std::ostringstream& out, const filter::Ladder& ladder) {
    const filter::ValueSpread spread = filter::valueSpread(ladder);
    std::string text;
    if (spread.smallestHenry > 0) text = spreadText("L", spread.largestHenry, spread.smallestHenry, "H");
    if (spread.smallestFarad > 0)
        text += (text.empty() ? "" : ", ") + spreadText("C", spread.largestFarad, spread.smallestFarad, "F");
    if (!text.empty()) out << "Spread of values, largest to smallest: " << text << "\n";
}

void writeResult(std::ostringstream& out, const filter::Ladder& ladder) {
    out << "Rin  = " << engineeringTrimmed(ladder.sourceOhm, "\u03a9") << "\n";
    out << "Rout = " << engineering(ladder.loadOhm, "\u03a9") << "\n";
    out << "Elements, from the source:\n";
    writeElements(out, record::namedElements(ladder));
    writeSpread(out, ladder);
}

void writeResult(std::ostringstream& out, const filter::SallenKeyChain& chain) {
    double passBandGain = 1;
    for (std::size_t k = 0; k < chain.sections.size(); ++k) passBandGain *= chain.gain;
    out << "A = " << fullPrecision(chain.gain) << " in each of " << chain.sections.size()
        << (chain.sections.size() == 1 ? " op amp" : " op amps") << "; pass-band gain " << fullPrecision(passBandGain)
        << "\n";
    out << "Elements, from the output (section 1) to the input:\n";
    writeElements(out, record::namedElements(chain));
    const auto resistors = record::gainResistors(chain);
    if (resistors.empty()) return;
    out << "Gain resistors of every op amp, A = 1 + RF/RG with RG chosen " +
               engineeringTrimmed(record::kDefaultGainGroundOhm, "\u03a9") + ":\n";
    for (const auto& resistor : resistors)
        out << "  " << padded(resistor.designator(), 4) << " = " << padded(engineering(resistor.valueOhm, "\u03a9"), 15)
            << "  " << resistor.role() << "\n";
}

// What can be bought: elements beyond these are warned of, not refused.
struct BuyableRange {
    record::ElementKind kind;
    double lowest;
    double highest;
    const char* text;
};

constexpr std::array<BuyableRange, 3> kBuyable{{
    {record::ElementKind::Inductor, 1e-12, 1e3, "1 pH to 1 kH"},
    {record::ElementKind::Capacitor, 1e-15, 1, "1 fF to 1 F"},
    {record::ElementKind::Resistor, 1e-3, 1e9, "1 m\u03a9 to 1 G\u03a9"},
}};

std::vector<record::NamedElement> elementsOf(const filter::Design& design) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) return record::namedElements(*ladder);
    if (const auto* chain = std::get_if<filter::SallenKeyChain>(&design.result)) return record::namedElements(*chain);
    return {};
}

void writeWarnings(std::ostringstream& out, const filter::Design& design) {
    for (const std::string& warning : valueWarnings(design)) out << warning << "\n";
}

}  // namespace

std::vector<std::string> valueWarnings(const filter::Design& design) {
    std::vector<std::string> warnings;
    for (const auto& element : elementsOf(design))
        for (const auto& range : kBuyable)
            if (element.kind == range.kind && (element.value < range.lowest || element.value > range.highest))
                warnings.push_back("Warning: " + element.designator() + " = " +
                                   engineering(element.value, symbolOf(element.kind), 4) +
                                   " is outside the values one can buy (" + range.text + ")");
    return warnings;
}

std::string designReport(const record::DesignInputs& inputs, const filter::Design& design) {
    std::ostringstream out;
    writeHeading(out, inputs, design);
    writeOrder(out, inputs, design);
    std::visit(
        [&out](const auto& result) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(result)>, filter::NoSolution>) writeResult(out, result);
        },
        design.result);
    out << coupledResonatorReport(design);
    writeWarnings(out, design);
    return out.str();
}

}  // namespace varnel::tools
