// The analysis in the design record, losses as entered (negative dB).

#include "tools/varnel_design/analysis_report.h"

namespace varnel::tools {
namespace {

using nlohmann::ordered_json;

// A chain's losses are taken from its largest pass-band gain: the record
// gives that gain relative to A^m and where it is.
ordered_json checkRecord(const filter::Design& design, const filter::SchemeCheck& check) {
    ordered_json record{{"worstPassDb", -check.worstPassAttenuationDb},
                        {"worstPassHz", check.worstPassHz},
                        {"leastStopDb", -check.leastStopAttenuationDb},
                        {"leastStopHz", check.leastStopHz},
                        {"passMarginDb", check.passMarginDb},
                        {"stopMarginDb", check.stopMarginDb},
                        {"passes", check.passes}};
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
    return {{"values", analysis.standard ? filter::seriesByKindName(analysis.standard->series) : std::string("exact")},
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

}  // namespace

ordered_json analysisRecord(const filter::Design& design, const DesignAnalysis& analysis) {
    ordered_json out = {{"checkPassDb", -analysis.exact.passLimitDb},
                        {"checkStopDb", -analysis.exact.stopLimitDb},
                        {"exact", checkRecord(design, analysis.exact)}};
    if (analysis.standard) out["standardValues"] = standardRecord(design, *analysis.standard);
    if (analysis.tolerance) out["yield"] = yieldRecord(analysis);
    return out;
}

}  // namespace varnel::tools
