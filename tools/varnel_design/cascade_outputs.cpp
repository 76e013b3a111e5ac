#include "tools/varnel_design/cascade_outputs.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>

#include "record/cascade_record.h"
#include "record/design_inputs.h"
#include "varnel/filter/active/section_peaks.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/gbw_compensation.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "tools/varnel_design/element_text.h"
#include "tools/varnel_design/fit_run.h"
#include "tools/varnel_design/spice_netlist.h"

namespace varnel::tools {
namespace {

using filter::SectionShape;
using filter::SectionTopology;

using record::familyWords;
using record::shapeWords;
using record::topologyWords;

std::string responseWords(filter::Response response) {
    switch (response) {
        case filter::Response::LowPass:
            return "low-pass";
        case filter::Response::HighPass:
            return "high-pass";
        case filter::Response::BandPass:
            return "band-pass";
        default:
            return "band-reject";
    }
}

std::string unitOf(const filter::SectionPart& part) { return part.kind == filter::PartKind::Resistor ? "\u03a9" : "F"; }

std::string number(double value, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string decibels(double db) { return number(std::abs(db) < 5e-5 ? 0.0 : db, "%.4f dB"); }

std::string titleOf(const filter::ActiveCascade& cascade, int order) {
    const auto& requirements = cascade.requirements;
    return "Active " + familyWords(requirements.approximation) + " " + responseWords(requirements.response) +
           " filter of order " + std::to_string(order) + ", " + std::to_string(cascade.sections.size()) +
           " op-amp sections";
}

void writeSection(std::ostringstream& out, const filter::ActiveSection& section, std::size_t k, double peakDb) {
    const filter::SectionTarget& t = section.target;
    out << "Section " << k + 1 << ": " << sectionWords(section) << ", f0 "
        << engineering(t.poleRadPerS / (2 * std::numbers::pi), "Hz", 6);
    if (!filter::isFirstOrder(t.shape)) out << ", Q " << number(t.q, "%.4f");
    if (t.shape == SectionShape::Notch)
        out << ", notch " << engineering(t.zeroRadPerS / (2 * std::numbers::pi), "Hz", 6);
    out << ", gain " << number(t.gain, "%.4f") << ", largest output " << number(std::abs(peakDb) < 5e-5 ? 0.0 : peakDb, "%+.4f")
        << " dB from the filter's\n";
    for (const filter::SectionPart& part : section.parts)
        out << "  " << padded(designatorOf(part, k), 6) << " = " << engineering(part.value, unitOf(part)) << "\n";
}

}  // namespace

std::vector<std::string> cascadeWarnings(const filter::ActiveCascade& cascade) {
    std::vector<std::string> lines;
    for (const filter::TopologySubstitution& s : cascade.substitutions)
        lines.push_back("Note: section " + std::to_string(s.section) + " is built as " + topologyWords(s.built) +
                        ", not " + topologyWords(s.asked) + ": " + s.reason);
    for (const filter::CascadeNote& note : filter::cascadeNotes(cascade)) {
        std::ostringstream out;
        out << "Warning: section " << note.section << ": ";
        if (note.kind == filter::CascadeNoteKind::ResistorRange)
            out << note.part << " = " << engineering(note.value, "\u03a9", 4)
                << " is outside 1 k\u03a9 .. 1 M\u03a9; choose another capacitor (--value, --cap-series)";
        else if (note.kind == filter::CascadeNoteKind::GainBandwidth)
            out << "the op-amp's GBW " << engineering(cascade.gbwHz, "Hz", 4) << " is short of the "
                << engineering(note.value, "Hz", 4) << " (100 f0 Q gain) the section asks for; its response shifts";
        else
            out << "the op-amp's slew rate " << number(cascade.slewVoltsPerSecond * 1e-6, "%.4g")
                << " V/\u00b5s limits a " << number(filter::kFullScalePeakVolts, "%g") << " V peak output at f0 to "
                << engineering(cascade.slewVoltsPerSecond / (2 * std::numbers::pi * filter::kFullScalePeakVolts), "Hz", 4)
                << "; it needs " << number(note.value * 1e-6, "%.4g") << " V/\u00b5s";
        lines.push_back(out.str());
    }
    return lines;
}

namespace {

void writeCheck(std::ostringstream& out, const filter::SchemeCheck& check) {
    out << "  worst pass-band attenuation " << padded(decibels(-check.worstPassAttenuationDb), 12) << " at "
        << padded(engineering(check.worstPassHz, "Hz", 6), 14) << " margin " << decibels(check.passMarginDb) << "\n";
    out << "  least stop-band attenuation " << padded(decibels(-check.leastStopAttenuationDb), 12) << " at "
        << padded(engineering(check.leastStopHz, "Hz", 6), 14) << " margin " << decibels(check.stopMarginDb) << "\n";
    out << "  " << (check.passes ? "PASS" : "FAIL") << "\n";
}

std::string percent(double share) { return number(100 * share, "%.2f %%"); }

// "QC 500 at every frequency, 50 mΩ in series".
std::string capacitorLossText(const filter::PartQuality& quality) {
    std::string text;
    if (quality.capacitorQ)
        text = "QC " + fullPrecision(*quality.capacitorQ) +
               (quality.fixedAtHz ? " at " + engineering(*quality.fixedAtHz, "Hz", 6) + " from a fixed parallel R"
                                  : std::string(" at every frequency (Y = jωC + ωC/QC)"));
    if (quality.capacitorSeriesOhm > 0)
        text += (text.empty() ? "" : ", ") + engineeringTrimmed(quality.capacitorSeriesOhm, "Ω") + " in series";
    return text.empty() ? "lossless" : text;
}

std::string signedDecibels(double db) { return number(std::abs(db) < 5e-5 ? 0.0 : db, "%+.4f dB"); }

// Every part exact -> nearest, fitted (marked where the fit chose another).
void writeFitted(std::ostringstream& out, const CascadeDesign& design) {
    const CascadeAnalysis& a = *design.analysis;
    const filter::StandardFit<filter::ActiveCascade>& fit = *a.fitted;
    const std::string name = filter::seriesByKindName(*a.series);
    out << "Standard values fitted to the scheme, " << name << " (" << fitSearchWords(fit)
        << "; exact -> nearest, fitted):\n";
    for (std::size_t k = 0; k < design.cascade.sections.size(); ++k) {
        const auto& parts = design.cascade.sections[k].parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::string unit = unitOf(parts[i]);
            const double nearest = a.standard->sections[k].parts[i].value;
            const double chosen = fit.fitted.sections[k].parts[i].value;
            out << "  " << padded(designatorOf(parts[i], k), 5) << " = " << padded(engineering(parts[i].value, unit), 15)
                << " -> " << padded(engineering(nearest, unit, 3), 10) << " " << engineering(chosen, unit, 3)
                << (chosen != nearest ? " *" : "") << "\n";
        }
    }
    out << "Scheme check with the fitted " << name << " values:\n";
    writeCheck(out, fit.check);
    out << "  margin, the smaller of pass and stop band: nearest " << decibels(fit.nearestMarginDb) << " "
        << (a.standardCheck->passes ? "PASS" : "FAIL") << ", fitted " << decibels(fit.marginDb) << " "
        << (fit.check.passes ? "PASS" : "FAIL") << "\n";
    if (!fit.check.passes)
        out << "  no combination of the candidates passes; the best margin found is " << decibels(fit.marginDb) << "\n";
    if (a.nearestYield)
        out << "  yield at the tolerances: nearest " << percent(a.nearestYield->yield) << ", fitted "
            << percent(a.yield->yield) << "\n";
}

void writeSensitivities(std::ostringstream& out, const CascadeDesign& design) {
    const CascadeAnalysis& a = *design.analysis;
    const auto& parts = a.sensitivity.parts;
    const auto designators = designatorsOf(design.built());
    out << "Sensitivity of the " << valuesName(a) << " values: change of the loss per +1 % of a part, largest first\n";
    out << "  (more loss in the pass band or less in the stop band is worse)\n";
    out << "  part   worst pass band  least stop band\n";
    for (const std::size_t k : filter::rankedBySensitivity(parts))
        out << "  " << padded(designators[k], 5) << "  " << padded(signedDecibels(parts[k].worstPassDbPerPercent), 15)
            << "  " << signedDecibels(parts[k].leastStopDbPerPercent) << "\n";
}

void writeWorstCase(std::ostringstream& out, const CascadeAnalysis& a) {
    const filter::WorstCase& corners = *a.worstCase;
    const auto& t = a.toleranceRequest->tolerances;
    out << "Worst case at C " << t.capacitorPercent << " %, R " << t.resistorPercent
        << " %, every part at the limit that hurts (the corner from the signs at a critical frequency):\n";
    // The trials of lossy capacitors are not the circuit of the corners.
    const bool compared = !a.quality;
    out << "  worst pass-band attenuation " << padded(decibels(-corners.passCorner.worstPassAttenuationDb), 12)
        << " corner of " << engineering(corners.passCornerHz, "Hz", 6);
    if (compared) out << "  trials' worst " << decibels(-a.yield->worstPassAttenuationDb.highest);
    out << "\n  least stop-band attenuation " << padded(decibels(-corners.stopCorner.leastStopAttenuationDb), 12)
        << " corner of " << engineering(corners.stopCornerHz, "Hz", 6);
    if (compared) out << "  trials' least " << decibels(-a.yield->leastStopAttenuationDb.lowest);
    out << "\n";
}

void writeAnalysis(std::ostringstream& out, const CascadeDesign& design) {
    const CascadeAnalysis& a = *design.analysis;
    out << "Scheme check: pass band at most " << decibels(-a.exact.passLimitDb) << ", stop band at least "
        << decibels(-a.exact.stopLimitDb) << "\n";
    writeCheck(out, a.exact);
    if (a.standard) {
        out << "Scheme check with the " << filter::seriesByKindName(*a.series) << " values:\n";
        writeCheck(out, *a.standardCheck);
    }
    if (a.fitted) writeFitted(out, design);
    if (a.yield) {
        const auto& r = *a.yield;
        const auto& t = a.toleranceRequest->tolerances;
        out << "Tolerance yield on the " << valuesName(a)
            << " values" << (a.quality ? " with lossy capacitors" : "") << ": " << r.trials << " trials, C " << t.capacitorPercent << " %, R " << t.resistorPercent
            << " %, seed " << a.toleranceRequest->seed << "\n";
        out << "  yield " << percent(r.yield) << " (" << r.passing << " of " << r.trials << " pass), 95 % interval "
            << percent(r.yield95.lower) << " .. " << percent(r.yield95.upper) << "\n";
    }
    writeSensitivities(out, design);
    if (a.worstCase) writeWorstCase(out, a);
    if (a.quality) {
        out << "Lossy capacitors on the " << valuesName(a)
            << " values: " << capacitorLossText(*a.quality) << "\n";
        out << "  largest pass-band gain " << decibels(-a.lossyCheck->referenceLossDb) << " from the pass-band gain, at "
            << engineering(a.lossyCheck->referenceHz, "Hz", 6) << "\n";
        out << "Scheme check with lossy capacitors, losses from that largest gain:\n";
        writeCheck(out, *a.lossyCheck);
    }
    if (a.noise) writeNoise(out, *a.noise);
}

// What each section asks of its op-amp's GBW: designed for ideal op-amps,
// 100 f0 Q max(K, 1) (the application notes' rule for a response within
// about 1 %); pre-distorted, the least GBW for which its parts realise its
// f0 and Q exactly (found by bisection, to 1 %).
// The section's capacitor scales its impedances only, which leave f0 and Q
// as they are; the default choice of capacitor is taken.
void writeGainBandwidthNeeds(std::ostringstream& out, const filter::ActiveCascade& cascade) {
    out << "GBW the sections ask for: uncompensated (100 f0 Q gain) / pre-distorted (least within 1 % of the target from f0/10 to 10 f0)"
        << (cascade.gbwCompensated ? "; the sections are pre-distorted for " + engineering(cascade.gbwHz, "Hz", 4)
                                   : std::string("; the sections are designed for ideal op-amps"))
        << "\n";
    for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
        const filter::ActiveSection& section = cascade.sections[k];
        const filter::Series series = filter::Series::E6;
        const double c = filter::startingCapacitor(section.target.poleRadPerS, series);
        const double least = filter::leastCompensableGainBandwidthHz(section.target, section.topology, c, series);
        out << "  section " << k + 1 << ": " << engineering(filter::neededGainBandwidthHz(section), "Hz", 4) << " / "
            << (std::isfinite(least) ? engineering(least, "Hz", 3) : std::string("none found"));
        const int number = static_cast<int>(k) + 1;
        if (std::find(cascade.uncompensated.begin(), cascade.uncompensated.end(), number) != cascade.uncompensated.end())
            out << "  (the op-amp is too slow to pre-distort it; designed for ideal op-amps)";
        out << "\n";
    }
}

}  // namespace

// The designator of a part: its name with the section number, "R1.3".
std::string designatorOf(const filter::SectionPart& part, std::size_t section) {
    return part.name + "." + std::to_string(section + 1);
}

// The designators in the order of the parts' values (part_values.h).
std::vector<std::string> designatorsOf(const filter::ActiveCascade& cascade) {
    std::vector<std::string> designators;
    for (std::size_t k = 0; k < cascade.sections.size(); ++k)
        for (const filter::SectionPart& part : cascade.sections[k].parts) designators.push_back(designatorOf(part, k));
    return designators;
}

std::string valuesName(const CascadeAnalysis& a) {
    if (!a.series) return "exact";
    return (a.fitted ? "fitted " : "") + std::string(filter::seriesByKindName(*a.series));
}

std::string sectionWords(const filter::ActiveSection& section) {
    return topologyWords(section.topology) + " " + shapeWords(section.target.shape);
}

std::string cascadeReport(const CascadeDesign& design) {
    const filter::ActiveCascade& cascade = design.built();
    const auto& requirements = cascade.requirements;
    std::ostringstream out;
    out << titleOf(cascade, design.order) << "\n";
    out << "Scheme: pass band at most " << fullPrecision(-requirements.passAttenuationDb)
        << " dB loss, stop band at least " << fullPrecision(-requirements.stopAttenuationDb) << " dB; edges";
    for (int k = 0; k < record::edgeCount(requirements.response); ++k)
        out << " f" << k + 1 << " = " << engineeringTrimmed(requirements.edgeHz[static_cast<std::size_t>(k)], "Hz");
    out << "\n";
    out << "Estimated order " << design.estimate.order << " (" << number(design.estimate.realOrder, "%.3f") << ")\n";
    out << "Op-amps: "
        << (cascade.gbwHz > 0 ? "single pole, GBW " + engineering(cascade.gbwHz, "Hz", 4) : std::string("ideal"))
        << (cascade.slewVoltsPerSecond > 0
                ? ", slew rate " + number(cascade.slewVoltsPerSecond * 1e-6, "%.4g") + " V/\u00b5s"
                : std::string())
        << "; pass-band gain " << number(20 * std::log10(cascade.referenceGain), "%.4f") << " dB\n";
    if (design.analysis && design.analysis->standard)
        out << "Values: " << filter::seriesByKindName(*design.analysis->series) << "\n";
    if (requirements.response == filter::Response::BandPass && cascade.formDemandHz[0] > 0) {
        const bool split = cascade.bandForm == filter::BandForm::LowAndHighPass;
        out << "Band-pass built as " << (split ? "low- and high-pass sections" : "band-pass sections")
            << ", the form whose op-amps ask for less GBW in all (100 f0 Q gain per op-amp, summed): "
            << engineering(cascade.formDemandHz[split ? 1 : 0], "Hz", 4) << ", against "
            << engineering(cascade.formDemandHz[split ? 0 : 1], "Hz", 4) << " as "
            << (split ? "band-pass sections" : "low- and high-pass sections") << "\n";
    }
    const std::vector<double> peaksDb = filter::sectionPeaksDb(cascade);
    for (std::size_t k = 0; k < cascade.sections.size(); ++k) writeSection(out, cascade.sections[k], k, peaksDb[k]);
    if (cascade.gbwHz > 0) writeGainBandwidthNeeds(out, cascade);
    for (const std::string& warning : cascadeWarnings(cascade)) out << warning << "\n";
    if (design.analysis) writeAnalysis(out, design);
    if (design.analysis) out << stepReport(design.analysis->steps);
    return out.str();
}

}  // namespace varnel::tools
