// The design record of a cascade, with its analyses when they were asked for.

#include "tools/varnel_design/cascade_outputs.h"

#include <nlohmann/json.hpp>

#include "record/cascade_record.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/fit_run.h"

namespace varnel::tools {
namespace {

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

nlohmann::ordered_json checkRecord(const filter::SchemeCheck& check) { return schemeCheckRecord(check); }

}  // namespace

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
        if (a.noise) analysis["noise"] = noiseRecord(*a.noise);
        if (!a.steps.empty()) analysis["step"] = stepRecord<nlohmann::ordered_json>(a.steps);
        out["analysis"] = analysis;
    }
    return out.dump(2) + "\n";
}

}  // namespace varnel::tools
