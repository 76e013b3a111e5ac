// The analysis in the design record, losses as entered (negative dB).

#include "tools/varnel_design/analysis_report.h"

#include <cstdio>

#include "tools/varnel_design/fit_run.h"

namespace varnel::tools {

nlohmann::ordered_json schemeCheckRecord(const filter::SchemeCheck& check) {
    return {{"worstPassDb", -check.worstPassAttenuationDb},
            {"worstPassHz", check.worstPassHz},
            {"leastStopDb", -check.leastStopAttenuationDb},
            {"leastStopHz", check.leastStopHz},
            {"passMarginDb", check.passMarginDb},
            {"stopMarginDb", check.stopMarginDb},
            {"passes", check.passes}};
}

void warnOfMissedScheme(int order, const filter::SchemeCheck& check) {
    if (check.passes) return;
    std::fprintf(stderr,
                 "varnel-design: warning: order %d misses the scheme: worst pass-band attenuation %.4f dB, least "
                 "stop-band attenuation %.4f dB\n",
                 order, check.worstPassAttenuationDb < 5e-5 ? 0.0 : -check.worstPassAttenuationDb,
                 -check.leastStopAttenuationDb);
}

namespace {

using nlohmann::ordered_json;

// A chain's losses are taken from its largest pass-band gain: the record
// gives that gain relative to A^m and where it is.
ordered_json checkRecord(const filter::Design& design, const filter::SchemeCheck& check) {
    ordered_json record = schemeCheckRecord(check);
    if (std::holds_alternative<filter::SallenKeyChain>(design.result)) {
        record["peakGainDb"] = -check.referenceLossDb;
        record["peakGainHz"] = check.referenceHz;
    }
    return record;
}

ordered_json standardRecord(const filter::Design& design, const StandardValues& standard) {
    ordered_json elements = ordered_json::array();
    const auto exact = elementsOf(design);
    const auto rounded = elementsOf(standard.design);
    for (std::size_t k = 0; k < exact.size(); ++k)
        elements.push_back({{"designator", exact[k].designator()},
                            {"exact", exact[k].value},
                            {"standard", rounded[k].value},
                            {"unit", record::baseUnitOf(exact[k].kind)}});
    return {{"series", filter::seriesByKindName(standard.series)},
            {"elements", elements},
            {"check", checkRecord(standard.design, standard.check)}};
}

// Percentiles of the losses as percentiles of the entered attenuation.
ordered_json percentilesRecord(const filter::Percentiles& lossDb) {
    return {{"p1", -lossDb.p99}, {"p50", -lossDb.p50}, {"p99", -lossDb.p1}};
}

ordered_json yieldRecord(const DesignAnalysis& analysis) {
    const ToleranceRun& run = *analysis.tolerance;
    const auto& tolerances = run.request.tolerances;
    const auto& report = run.report;
    return {{"values", valuesName(analysis)},
            {"lossyParts", analysis.lossy.has_value()},
            {"tolerancePercent",
             {{"L", tolerances.inductorPercent},
              {"C", tolerances.capacitorPercent},
              {"R", tolerances.resistorPercent}}},
            {"distribution", run.request.distribution == filter::Distribution::Uniform ? "uniform" : "normal"},
            {"seed", run.request.seed},
            {"trials", report.trials},
            {"passing", report.passing},
            {"yield", report.yield},
            {"yield95", {report.yield95.lower, report.yield95.upper}},
            {"worstPassDb", percentilesRecord(report.worstPassAttenuationDb)},
            {"leastStopDb", percentilesRecord(report.leastStopAttenuationDb)}};
}

ordered_json fittedRecord(const filter::Design& design, const DesignAnalysis& analysis) {
    const FittedValues& fitted = *analysis.fitted;
    ordered_json elements = ordered_json::array();
    const auto exact = elementsOf(design);
    const auto nearest = elementsOf(analysis.standard->design);
    const auto chosen = elementsOf(fitted.design);
    for (std::size_t k = 0; k < exact.size(); ++k)
        elements.push_back({{"designator", exact[k].designator()},
                            {"exact", exact[k].value},
                            {"nearest", nearest[k].value},
                            {"fitted", chosen[k].value},
                            {"unit", record::baseUnitOf(exact[k].kind)}});
    ordered_json out = {{"series", filter::seriesByKindName(analysis.standard->series)},
                        {"search", fitted.search == filter::FitSearch::Exhaustive ? "exhaustive" : "coordinateDescent"},
                        {"combinations", fitted.combinations},
                        {"end", fitEndName(fitted.end)},
                        {"elements", elements},
                        {"nearestMarginDb", fitted.nearestMarginDb},
                        {"marginDb", fitted.marginDb},
                        {"check", checkRecord(fitted.design, fitted.check)}};
    if (fitted.nearestYield) out["nearestYield"] = fitted.nearestYield->yield;
    return out;
}

// Ranked, the largest effect first; changes of the loss per +1 %.
ordered_json sensitivityRecord(const filter::Design& built, const DesignAnalysis& analysis) {
    const auto& parts = analysis.sensitivity.sensitivities.parts;
    const auto elements = elementsOf(built);
    ordered_json ranked = ordered_json::array();
    for (const std::size_t k : filter::rankedBySensitivity(parts))
        ranked.push_back({{"designator", elements[k].designator()},
                          {"worstPassLossDbPerPercent", parts[k].worstPassDbPerPercent},
                          {"leastStopLossDbPerPercent", parts[k].leastStopDbPerPercent}});
    return {{"values", valuesName(analysis)}, {"parts", ranked}};
}

ordered_json worstCaseRecord(const DesignAnalysis& analysis) {
    const filter::WorstCase& corners = *analysis.sensitivity.worstCase;
    const auto& report = analysis.tolerance->report;
    ordered_json out = {{"worstPassDb", -corners.passCorner.worstPassAttenuationDb},
                        {"passCornerHz", corners.passCornerHz},
                        {"leastStopDb", -corners.stopCorner.leastStopAttenuationDb},
                        {"stopCornerHz", corners.stopCornerHz}};
    // The trials of lossy parts are not the circuit of the corners.
    if (!analysis.lossy) {
        out["trialsWorstPassDb"] = -report.worstPassAttenuationDb.highest;
        out["trialsLeastStopDb"] = -report.leastStopAttenuationDb.lowest;
    }
    return out;
}

ordered_json lossyRecord(const filter::Design& design, const DesignAnalysis& analysis) {
    const LossyResponse& lossy = *analysis.lossy;
    const auto q = [](const std::optional<double>& value) { return value ? ordered_json(*value) : ordered_json(); };
    return {{"values", valuesName(analysis)},
            {"inductorQ", q(lossy.quality.inductorQ)},
            {"capacitorQ", q(lossy.quality.capacitorQ)},
            {"qFixedAtHz", q(lossy.quality.fixedAtHz)},
            {"inductorSeriesOhm", lossy.quality.inductorSeriesOhm},
            {"capacitorSeriesOhm", lossy.quality.capacitorSeriesOhm},
            {"referenceHz", lossy.referenceHz},
            {"referenceDb", -lossy.referenceLossDb},
            {"leastPassDb", -lossy.leastPassDb},
            {"check", checkRecord(design, lossy.check)}};
}

}  // namespace

ordered_json analysisRecord(const filter::Design& design, const DesignAnalysis& analysis) {
    ordered_json out = {{"checkPassDb", -analysis.exact.passLimitDb},
                        {"checkStopDb", -analysis.exact.stopLimitDb},
                        {"exact", checkRecord(design, analysis.exact)}};
    if (analysis.standard) out["standardValues"] = standardRecord(design, *analysis.standard);
    if (analysis.fitted) out["fittedValues"] = fittedRecord(design, analysis);
    if (analysis.lossy) out["lossy"] = lossyRecord(design, analysis);
    if (analysis.tolerance) out["yield"] = yieldRecord(analysis);
    out["sensitivity"] = sensitivityRecord(builtDesign(design, analysis), analysis);
    if (analysis.sensitivity.worstCase) out["worstCase"] = worstCaseRecord(analysis);
    return out;
}

}  // namespace varnel::tools
