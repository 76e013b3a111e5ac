#include "tools/varnel_design/analysis_report.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "varnel/filter/dissipation_loss.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

// A loss below the last digit shown is written as 0, not -0.
std::string decibels(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f dB", std::abs(db) < 5e-5 ? 0.0 : db);
    return text;
}

// Two decimals, rounded down from 100 % and up from 0 %, so that only all
// (or none) of the trials give 100.00 % (0.00 %).
std::string percent(double share) {
    const double hundredths = 10000 * share;
    double shown = std::round(hundredths);
    if (share < 1 && shown >= 10000) shown = 9999;
    if (share > 0 && shown <= 0) shown = 1;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", shown / 100);
    return text;
}

// An active chain's losses are taken from its largest gain in the pass
// bands: say how far that lies above (or below) A^m.
void writeReference(std::ostringstream& out, const filter::Design& design, const filter::SchemeCheck& check) {
    if (!std::holds_alternative<filter::SallenKeyChain>(design.result)) return;
    char gain[32];
    std::snprintf(gain, sizeof gain, "%+.4f dB", std::abs(check.referenceLossDb) < 5e-5 ? 0.0 : -check.referenceLossDb);
    out << "  losses from the largest pass-band gain, " << gain << " on A^m at "
        << engineering(check.referenceHz, "Hz", 6) << "\n";
}

void writeCheck(std::ostringstream& out, const filter::Design& design, const filter::SchemeCheck& check) {
    writeReference(out, design, check);
    out << "  worst pass-band attenuation " << padded(decibels(-check.worstPassAttenuationDb), 12) << " at "
        << padded(engineering(check.worstPassHz, "Hz", 6), 14) << " margin " << decibels(check.passMarginDb) << "\n";
    out << "  least stop-band attenuation " << padded(decibels(-check.leastStopAttenuationDb), 12) << " at "
        << padded(engineering(check.leastStopHz, "Hz", 6), 14) << " margin " << decibels(check.stopMarginDb) << "\n";
    out << "  " << (check.passes ? "PASS" : "FAIL") << "\n";
}

void writeStandardValues(std::ostringstream& out, const filter::Design& design, const StandardValues& standard) {
    const auto name = filter::seriesByKindName(standard.series);
    out << "Standard values, " << name << " (exact -> standard, deviation):\n";
    const auto exact = elementsOf(design);
    const auto rounded = elementsOf(standard.design);
    for (std::size_t k = 0; k < exact.size(); ++k) {
        char deviation[32];
        std::snprintf(deviation, sizeof deviation, "%+.2f %%", 100 * (rounded[k].value / exact[k].value - 1));
        const std::string unit = symbolOf(exact[k].kind);
        out << "  " << padded(exact[k].designator(), 4) << " = " << padded(engineering(exact[k].value, unit), 15)
            << " -> " << padded(engineering(rounded[k].value, unit, 3), 10) << " " << deviation << "\n";
    }
    out << "Scheme check with the " << name << " values:\n";
    writeCheck(out, standard.design, standard.check);
}

std::string tolerancesText(const filter::Tolerances& tolerances) {
    std::ostringstream out;
    out << "L " << tolerances.inductorPercent << " %, C " << tolerances.capacitorPercent << " %, R "
        << tolerances.resistorPercent << " %";
    return out.str();
}

// Percentiles of the losses turned into entered attenuations: the 1st
// percentile of the attenuation is the 99th of the loss.
std::string percentilesText(const filter::Percentiles& lossDb) {
    return decibels(-lossDb.p99) + " / " + decibels(-lossDb.p50) + " / " + decibels(-lossDb.p1);
}

}  // namespace

std::string valuesName(const DesignAnalysis& analysis) {
    if (!analysis.standard) return "exact";
    const auto name = filter::seriesByKindName(analysis.standard->series);
    return analysis.fitted ? "fitted " + name : name;
}

namespace {

void writeFitted(std::ostringstream& out, const filter::Design& design, const DesignAnalysis& analysis) {
    const FittedValues& fitted = *analysis.fitted;
    const auto name = filter::seriesByKindName(analysis.standard->series);
    out << "Standard values fitted to the scheme, " << name << " (" << fitted.searchWords
        << "; exact -> nearest, fitted):\n";
    const auto exact = elementsOf(design);
    const auto nearest = elementsOf(analysis.standard->design);
    const auto chosen = elementsOf(fitted.design);
    for (std::size_t k = 0; k < exact.size(); ++k) {
        const std::string unit = symbolOf(exact[k].kind);
        out << "  " << padded(exact[k].designator(), 4) << " = " << padded(engineering(exact[k].value, unit), 15)
            << " -> " << padded(engineering(nearest[k].value, unit, 3), 10) << " "
            << engineering(chosen[k].value, unit, 3) << (chosen[k].value != nearest[k].value ? " *" : "") << "\n";
    }
    out << "Scheme check with the fitted " << name << " values:\n";
    writeCheck(out, fitted.design, fitted.check);
    out << "  margin, the smaller of pass and stop band: nearest " << decibels(fitted.nearestMarginDb) << " "
        << (analysis.standard->check.passes ? "PASS" : "FAIL") << ", fitted " << decibels(fitted.marginDb) << " "
        << (fitted.check.passes ? "PASS" : "FAIL") << "\n";
    if (!fitted.check.passes)
        out << "  no combination of the candidates passes; the best margin found is " << decibels(fitted.marginDb)
            << "\n";
    if (fitted.nearestYield)
        out << "  yield at the tolerances: nearest " << percent(fitted.nearestYield->yield) << ", fitted "
            << percent(analysis.tolerance->report.yield) << "\n";
}

std::string signedDecibels(double db) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.4f dB", std::abs(db) < 5e-5 ? 0.0 : db);
    return text;
}

void writeSensitivities(std::ostringstream& out, const filter::Design& built, const DesignAnalysis& analysis) {
    const auto& parts = analysis.sensitivity.sensitivities.parts;
    const auto elements = elementsOf(built);
    out << "Sensitivity of the " << valuesName(analysis)
        << " values: change of the loss per +1 % of a part, largest first\n";
    out << "  (more loss in the pass band or less in the stop band is worse)\n";
    out << "  part  worst pass band  least stop band\n";
    for (const std::size_t k : filter::rankedBySensitivity(parts))
        out << "  " << padded(elements[k].designator(), 4) << "  " << padded(signedDecibels(parts[k].worstPassDbPerPercent), 15)
            << "  " << signedDecibels(parts[k].leastStopDbPerPercent) << "\n";
}

void writeWorstCase(std::ostringstream& out, const DesignAnalysis& analysis) {
    const filter::WorstCase& corners = *analysis.sensitivity.worstCase;
    const auto& report = analysis.tolerance->report;
    // The trials of lossy parts are not the circuit of the corners.
    const bool compared = !analysis.lossy;
    out << "Worst case at " << tolerancesText(analysis.tolerance->request.tolerances)
        << ", every part at the limit that hurts (the corner from the signs at a critical frequency):\n";
    out << "  worst pass-band attenuation " << padded(decibels(-corners.passCorner.worstPassAttenuationDb), 12)
        << " corner of " << engineering(corners.passCornerHz, "Hz", 6);
    if (compared) out << "  trials' worst " << decibels(-report.worstPassAttenuationDb.highest);
    out << "\n  least stop-band attenuation " << padded(decibels(-corners.stopCorner.leastStopAttenuationDb), 12)
        << " corner of " << engineering(corners.stopCornerHz, "Hz", 6);
    if (compared) out << "  trials' least " << decibels(-report.leastStopAttenuationDb.lowest);
    out << "\n";
}

// "QL 50, 2.5 Ω in series": a kind's Q and fixed series resistance.
std::string partLossText(const char* q, std::optional<double> quality, double seriesOhm, const char* lossless) {
    std::string text;
    if (quality) text = std::string(q) + " " + fullPrecision(*quality);
    if (seriesOhm > 0) text += (text.empty() ? "" : ", ") + engineeringTrimmed(seriesOhm, "Ω") + " in series";
    return text.empty() ? lossless : text;
}

std::string qualityText(const filter::PartQuality& quality) {
    return "inductors " + partLossText("QL", quality.inductorQ, quality.inductorSeriesOhm, "lossless") +
           "; capacitors " + partLossText("QC", quality.capacitorQ, quality.capacitorSeriesOhm, "lossless");
}

// How the quality factors are modelled, when any is given.
std::string qualityModelText(const filter::PartQuality& quality) {
    if (!quality.inductorQ && !quality.capacitorQ) return {};
    if (quality.fixedAtHz)
        return "  Q at " + engineering(*quality.fixedAtHz, "Hz", 6) +
               " from fixed resistances: series R in every L, parallel R across every C\n";
    return "  Q constant at every frequency: Z = jωL + ωL/QL, Y = jωC + ωC/QC\n";
}

// A band-pass ladder's loss from its resonators' unloaded Q as predicted
// from the lossless group delay, beside the lossy response above.
void writeDissipationPrediction(std::ostringstream& out, const filter::Design& design,
                                const filter::PartQuality& quality) {
    const auto prediction = filter::predictDissipation(design, quality.inductorQ, quality.capacitorQ);
    if (!prediction) return;
    char text[400];
    std::snprintf(text, sizeof text,
                  "  predicted insertion loss %.3f dB at %s for resonators of Qu = %.4g (the lossless values at "
                  "s = w0 / (2 Qu) + jw; to first order, Cohn's 4.343 sum g / (Qu FBW), %.3f dB), %.3f dB at the "
                  "worse pass edge: the pass band rounds by %.3f dB\n",
                  prediction->centreLossDb, engineering(prediction->centreHz, "Hz", 6).c_str(), prediction->unloadedQ,
                  prediction->firstOrderCentreLossDb, prediction->worstEdgeLossDb, prediction->roundingDb);
    out << text;
    if (prediction->feasible) return;
    std::snprintf(text, sizeof text,
                  "  Warning: this bandwidth is infeasible for Qu = %.4g: the pass band rounds by %.3f dB, more than "
                  "the %.4g dB the scheme allows; resonators of Qu about %.4g or more, or a wider band, are needed\n",
                  prediction->unloadedQ, prediction->roundingDb, prediction->allowedRoundingDb, prediction->neededQ);
    out << text;
}

// Lossy parts are a ladder's only, so the design tells the check's reference.
void writeLossy(std::ostringstream& out, const filter::Design& design, const DesignAnalysis& analysis) {
    const LossyResponse& lossy = *analysis.lossy;
    out << "Lossy parts on the " << valuesName(analysis) << " values: " << qualityText(lossy.quality) << "\n";
    out << qualityModelText(lossy.quality);
    out << "  attenuation at " << padded(engineering(lossy.referenceHz, "Hz", 6), 14) << " "
        << decibels(-lossy.referenceLossDb) << "\n";
    out << "  pass band from " << decibels(-lossy.leastPassDb) << " to "
        << decibels(-lossy.check.worstPassAttenuationDb) << ", a spread of "
        << decibels(lossy.check.worstPassAttenuationDb - lossy.leastPassDb) << "\n";
    writeDissipationPrediction(out, design, lossy.quality);
    out << "Scheme check with lossy parts:\n";
    writeCheck(out, design, lossy.check);
}

void writeYield(std::ostringstream& out, const DesignAnalysis& analysis) {
    const ToleranceRun& run = *analysis.tolerance;
    const auto& report = run.report;
    out << "Tolerance yield on the " << valuesName(analysis)
        << (analysis.lossy ? " values with lossy parts: " : " values: ") << report.trials << " trials, "
        << tolerancesText(run.request.tolerances) << ", "
        << (run.request.distribution == filter::Distribution::Uniform ? "uniform" : "normal (3 sigma = tolerance)")
        << ", seed " << run.request.seed << "\n";
    out << "  yield " << percent(report.yield) << " (" << report.passing << " of " << report.trials
        << " pass), 95 % interval " << percent(report.yield95.lower) << " .. " << percent(report.yield95.upper)
        << "\n";
    out << "  attenuation, percentiles 1 / 50 / 99 of the trials:\n";
    out << "    worst in the pass band  " << percentilesText(report.worstPassAttenuationDb) << "\n";
    out << "    least in the stop band  " << percentilesText(report.leastStopAttenuationDb) << "\n";
}

}  // namespace

std::vector<record::NamedElement> elementsOf(const filter::Design& design) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) return record::namedElements(*ladder);
    return record::namedElements(std::get<filter::SallenKeyChain>(design.result));
}

std::string schemeCheckReport(const filter::Design& design, const filter::SchemeCheck& check) {
    std::ostringstream out;
    out << "Scheme check: pass band at most " << decibels(-check.passLimitDb) << ", stop band at least "
        << decibels(-check.stopLimitDb) << "\n";
    writeCheck(out, design, check);
    return out.str();
}

std::string analysisReport(const filter::Design& design, const DesignAnalysis& analysis) {
    std::ostringstream out;
    out << schemeCheckReport(design, analysis.exact);
    if (analysis.standard) writeStandardValues(out, design, *analysis.standard);
    if (analysis.fitted) writeFitted(out, design, analysis);
    if (analysis.lossy) writeLossy(out, design, analysis);
    if (analysis.tolerance) writeYield(out, analysis);
    writeSensitivities(out, builtDesign(design, analysis), analysis);
    if (analysis.sensitivity.worstCase) writeWorstCase(out, analysis);
    return out.str();
}

}  // namespace varnel::tools
