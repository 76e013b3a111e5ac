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

// The designator of a part: its name with the section number, "R1.3".
std::string designatorOf(const filter::SectionPart& part, std::size_t section) {
    return part.name + "." + std::to_string(section + 1);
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

// A capacitor's losses beside it, as for a ladder's (spice_netlist.cpp): the
// constant-Q loss BC.. across it, a current omega C / QC times its voltage at
// the analysis frequency, or the fixed parallel R RC..; the ESR RSC.. in
// series on the side of `to`.
void writeLossyCapacitor(std::ostringstream& out, const std::string& name, double farad,
                         const filter::PartQuality& quality, const std::string& from, const std::string& to) {
    const std::string across = quality.capacitorSeriesOhm > 0 ? "s" + name : to;
    out << name << " " << from << " " << across << " " << fullPrecision(farad) << "\n";
    if (quality.capacitorQ && quality.fixedAtHz)
        out << "R" << name << " " << from << " " << across << " "
            << fullPrecision(*quality.capacitorQ / (2 * std::numbers::pi * *quality.fixedAtHz * farad)) << "\n";
    else if (quality.capacitorQ)
        out << "B" << name << " " << from << " " << across << " I='v(" << from << "," << across << ")*2*pi*hertz*"
            << fullPrecision(farad) << "*" << fullPrecision(1 / *quality.capacitorQ) << "'\n";
    if (quality.capacitorSeriesOhm > 0)
        out << "RS" << name << " " << across << " " << to << " " << fullPrecision(quality.capacitorSeriesOhm) << "\n";
}

std::string signedDecibels(double db) { return number(std::abs(db) < 5e-5 ? 0.0 : db, "%+.4f dB"); }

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

nlohmann::ordered_json sensitivityRecord(const CascadeDesign& design) {
    const CascadeAnalysis& a = *design.analysis;
    const auto& parts = a.sensitivity.parts;
    const auto designators = designatorsOf(design.built());
    nlohmann::ordered_json ranked = nlohmann::ordered_json::array();
    for (const std::size_t k : filter::rankedBySensitivity(parts))
        ranked.push_back({{"designator", designators[k]},
                          {"worstPassLossDbPerPercent", parts[k].worstPassDbPerPercent},
                          {"leastStopLossDbPerPercent", parts[k].leastStopDbPerPercent}});
    return {{"values", valuesName(a)}, {"parts", ranked}};
}

nlohmann::ordered_json worstCaseRecord(const CascadeAnalysis& a) {
    const filter::WorstCase& corners = *a.worstCase;
    nlohmann::ordered_json out = {{"worstPassDb", -corners.passCorner.worstPassAttenuationDb},
                                  {"passCornerHz", corners.passCornerHz},
                                  {"leastStopDb", -corners.stopCorner.leastStopAttenuationDb},
                                  {"stopCornerHz", corners.stopCornerHz}};
    // The trials of lossy capacitors are not the circuit of the corners.
    if (!a.quality) {
        out["trialsWorstPassDb"] = -a.yield->worstPassAttenuationDb.highest;
        out["trialsLeastStopDb"] = -a.yield->leastStopAttenuationDb.lowest;
    }
    return out;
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
}

nlohmann::ordered_json checkRecord(const filter::SchemeCheck& check) {
    return {{"worstPassDb", -check.worstPassAttenuationDb},
            {"worstPassHz", check.worstPassHz},
            {"leastStopDb", -check.leastStopAttenuationDb},
            {"leastStopHz", check.leastStopHz},
            {"passMarginDb", check.passMarginDb},
            {"stopMarginDb", check.stopMarginDb},
            {"passes", check.passes}};
}

// Node names: the cascade's input "in", its output "out", a section's own
// nodes "s<section>_<node>".
std::string sectionNode(std::size_t sectionNumber, int node) {
    std::string name = std::to_string(sectionNumber);
    name.insert(0, 1, 's');
    name += '_';
    name += std::to_string(node);
    return name;
}

std::string nodeName(int node, std::size_t section, std::size_t sections, const filter::ActiveSection& s) {
    if (node == 0) return "0";
    if (node == 1) return section == 0 ? "in" : sectionNode(section, 0);
    if (node == s.outputNode) return section + 1 == sections ? "out" : sectionNode(section + 1, 0);
    return sectionNode(section + 1, node);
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
    return out.str();
}

std::string cascadeRecord(const CascadeDesign& design) {
    nlohmann::ordered_json out = record::cascadeRecordOf(design.cascade, design.estimate, design.order);
    if (design.analysis) {
        const CascadeAnalysis& a = *design.analysis;
        nlohmann::ordered_json analysis = {{"exact", checkRecord(a.exact)}};
        if (a.standard) {
            analysis["standardValues"] = {{"series", filter::seriesByKindName(*a.series)},
                                          {"sections", record::sectionsRecordOf(*a.standard)},
                                          {"check", checkRecord(*a.standardCheck)}};
        }
        if (a.fitted) {
            const auto& fit = *a.fitted;
            analysis["fittedValues"] = {
                {"series", filter::seriesByKindName(*a.series)},
                {"search", fit.search == filter::FitSearch::Exhaustive ? "exhaustive" : "coordinateDescent"},
                {"combinations", fit.combinations},
                {"combinationsLog10", fit.combinationsLog10},
                {"end", fitEndName(fit.end)},
                {"nearestMarginDb", fit.nearestMarginDb},
                {"marginDb", fit.marginDb},
                {"sections", record::sectionsRecordOf(fit.fitted)},
                {"check", checkRecord(fit.check)}};
            if (a.nearestYield) analysis["fittedValues"]["nearestYield"] = a.nearestYield->yield;
        }
        if (a.quality) {
            const auto& q = *a.quality;
            analysis["lossyCapacitors"] = {
                {"capacitorQ", q.capacitorQ ? nlohmann::ordered_json(*q.capacitorQ) : nlohmann::ordered_json()},
                {"qFixedAtHz", q.fixedAtHz ? nlohmann::ordered_json(*q.fixedAtHz) : nlohmann::ordered_json()},
                {"capacitorSeriesOhm", q.capacitorSeriesOhm},
                {"check", checkRecord(*a.lossyCheck)}};
        }
        if (a.yield) {
            analysis["yield"] = {{"trials", a.yield->trials},
                                 {"lossyCapacitors", a.quality.has_value()},
                                 {"passing", a.yield->passing},
                                 {"yield", a.yield->yield},
                                 {"yield95", {a.yield->yield95.lower, a.yield->yield95.upper}}};
        }
        analysis["sensitivity"] = sensitivityRecord(design);
        if (a.worstCase) analysis["worstCase"] = worstCaseRecord(a);
        out["analysis"] = analysis;
    }
    return out.dump(2) + "\n";
}

namespace {

// An ideal op-amp as a nullor, exact in the modified nodal equations: the
// nullator (v+ = v-, no input current) and the norator (any output current).
void writeNullor(std::ostringstream& out, const std::string& id, const std::string& plus, const std::string& minus,
                 const std::string& output) {
    out << "VN" << id << " " << plus << " " << minus << " 0\n"
        << "FP" << id << " 0 " << plus << " VN" << id << " 1\n"
        << "FM" << id << " " << minus << " 0 VN" << id << " 1\n"
        << "FO" << id << " 0 " << output << " VN" << id << " 1\n";
}

// The sweep for a plot, then the largest pass-band gain of the simulated
// circuit itself (a sweep of 2000 points a decade over the pass bands, with
// .meas MAX over each), and the gain at every band edge from an AC analysis
// at the edge, less that largest gain: the losses as the report takes them,
// from the circuit's own peak, whatever its values and op-amps. The peak is
// carried to the edges' analyses as the text of a variable, since each
// analysis makes a plot of its own.
void writeCascadeAnalyses(std::ostringstream& out, const filter::Requirements& requirements) {
    const auto count = static_cast<std::size_t>(record::edgeCount(requirements.response));
    out << ".save v(out)\n";
    out << ".ac dec " << kSweepPointsPerDecade << " " << fullPrecision(requirements.edgeHz[0] / 2) << " "
        << fullPrecision(requirements.edgeHz[count - 1] * 2) << "\n";
    out << ".control\nset numdgt=10\nrun\n";
    // The open pass bands reach four decades further, towards their limit at
    // DC or infinity, as the report's check does.
    const std::vector<filter::BandRange> bands = filter::schemeBands(requirements);
    std::vector<filter::BandRange> passBands;
    for (filter::BandRange band : bands) {
        if (band.band != filter::Band::Pass) continue;
        if (band.fromHz == bands.front().fromHz) band.fromHz *= 1e-4;
        if (band.toHz == bands.back().toHz) band.toHz *= 1e4;
        passBands.push_back(band);
    }
    out << "ac dec 2000 " << fullPrecision(passBands.front().fromHz) << " " << fullPrecision(passBands.back().toHz)
        << "\n";
    for (std::size_t b = 0; b < passBands.size(); ++b)
        out << "meas ac passpeak" << b + 1 << " MAX vdb(out) from=" << fullPrecision(passBands[b].fromHz)
            << " to=" << fullPrecision(passBands[b].toHz) << "\n";
    if (passBands.size() == 2)
        out << "let passpeak = (passpeak1 + passpeak2 + abs(passpeak1 - passpeak2)) / 2\n";
    else
        out << "let passpeak = passpeak1\n";
    out << "set passpeakdb = \"$&passpeak\"\n";
    for (std::size_t k = 0; k < count; ++k) {
        const std::string edge = fullPrecision(requirements.edgeHz[k]);
        const std::string name = "att_f" + std::to_string(k + 1);
        out << "ac lin 1 " << edge << " " << edge << "\nlet " << name << " = db(v(out)) - ($passpeakdb)\nprint "
            << name << "\n";
    }
    out << "quit\n.endc\n";
}

}  // namespace

std::string cascadeNetlist(const filter::ActiveCascade& cascade, const std::optional<filter::PartQuality>& quality) {
    std::ostringstream out;
    const auto& requirements = cascade.requirements;
    out << "VARNEL " << familyWords(requirements.approximation) << " " << record::nameOf(requirements.response)
        << ", active cascade of " << cascade.sections.size() << " sections\n";
    out << "* The source is scaled by the designed pass-band gain, so that v(out) is near 0 dB there;\n"
           "* att_fN is the gain at edge N relative to the largest pass-band gain of this circuit\n"
           "* (passpeak, measured below; -3 means 3 dB down).\n";
    if (cascade.gbwHz > 0) {
        out << "* Op-amps: a single pole, DC gain " << fullPrecision(filter::kAmplifierDcGain) << ", GBW "
            << fullPrecision(cascade.gbwHz) << " Hz\n";
        out << ".subckt opamp plus minus output\n"
            << "G1 0 x plus minus 1\n"
            << "R1 x 0 " << fullPrecision(filter::kAmplifierDcGain) << "\n"
            << "C1 x 0 " << fullPrecision(1 / (2 * std::numbers::pi * cascade.gbwHz)) << "\n"
            << "E1 output 0 x 0 1\n"
            << ".ends\n";
    } else {
        out << "* Op-amps: ideal (a nullor): the 0 V source VNa_k holds the inputs equal, FPa_k and FMa_k\n"
               "* return its current to them so that no current flows in, and FOa_k drives that current,\n"
               "* whatever it must be, into the output.\n";
    }
    if (quality)
        out << "* Lossy capacitors: BCn across Cn is the constant-Q loss omega C / QC at the AC analysis\n"
               "* frequency (hertz), RCn across Cn a fixed parallel R, RSCn in series with Cn its ESR.\n";
    out << "Vsource in 0 DC 0 AC " << fullPrecision(1 / cascade.referenceGain) << "\n";
    const std::size_t count = cascade.sections.size();
    for (std::size_t k = 0; k < count; ++k) {
        const filter::ActiveSection& s = cascade.sections[k];
        out << "* section " << k + 1 << ": " << sectionWords(s) << "\n";
        for (const filter::SectionPart& part : s.parts) {
            std::string name(1, part.kind == filter::PartKind::Resistor ? 'R' : 'C');
            name += part.name.substr(1);
            name += '_';
            name += std::to_string(k + 1);
            const std::string from = nodeName(part.from, k, count, s);
            const std::string to = nodeName(part.to, k, count, s);
            if (quality && part.kind == filter::PartKind::Capacitor)
                writeLossyCapacitor(out, name, part.value, *quality, from, to);
            else
                out << name << " " << from << " " << to << " " << fullPrecision(part.value) << "\n";
        }
        for (std::size_t a = 0; a < s.amplifiers.size(); ++a) {
            const filter::SectionAmplifier& amp = s.amplifiers[a];
            const std::string plus = nodeName(amp.plus, k, count, s);
            const std::string minus = nodeName(amp.minus, k, count, s);
            const std::string output = nodeName(amp.output, k, count, s);
            if (cascade.gbwHz > 0)
                out << "X" << a + 1 << "_" << k + 1 << " " << plus << " " << minus << " " << output << " opamp\n";
            else
                writeNullor(out, std::to_string(a + 1) + "_" + std::to_string(k + 1), plus, minus, output);
        }
    }
    writeCascadeAnalyses(out, requirements);
    out << ".end\n";
    return out.str();
}

std::string cascadePartsList(const filter::ActiveCascade& cascade) {
    std::string csv = "designator,value,unit,role\r\n";
    for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
        const filter::ActiveSection& s = cascade.sections[k];
        for (const filter::SectionPart& part : s.parts)
            csv += designatorOf(part, k) + "," + fullPrecision(part.value) + "," +
                   (part.kind == filter::PartKind::Resistor ? "ohm" : "F") + ",\"section " + std::to_string(k + 1) +
                   ", " + sectionWords(s) + "\"\r\n";
        std::string amplifiers = std::to_string(k + 1);
        amplifiers.insert(0, 1, 'U');
        csv += amplifiers + "," + std::to_string(s.amplifiers.size()) + ",op-amps,\"section " + std::to_string(k + 1) +
               "\"\r\n";
    }
    return csv;
}

}  // namespace varnel::tools
