#include "web/design_service.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "varnel/filter/active/cascade_order.h"
#include "record/design_outcome.h"
#include "record/design_record.h"
#include "record/gain_resistors.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"
#include "tools/schematic/schematic_svg.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/analysis_run.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "tools/varnel_design/cascade_run.h"
#include "tools/varnel_design/element_text.h"
#include "tools/varnel_design/parts_list.h"
#include "tools/varnel_design/report.h"
#include "tools/varnel_design/spice_netlist.h"
#include "tools/varnel_design/touchstone_file.h"
#include "web/design_request.h"

namespace varnel::web {
namespace {

using nlohmann::ordered_json;

Answer refused(int status, const std::string& text, const std::string& field = {}) {
    return {status, {{"error", text}, {"field", field}}};
}

ordered_json checkJson(const filter::SchemeCheck& check) {
    return {{"passes", check.passes},
            {"worstPassDb", -check.worstPassAttenuationDb},
            {"worstPassHz", check.worstPassHz},
            {"leastStopDb", -check.leastStopAttenuationDb},
            {"leastStopHz", check.leastStopHz},
            {"passMarginDb", check.passMarginDb},
            {"stopMarginDb", check.stopMarginDb},
            {"passLimitDb", -check.passLimitDb},
            {"stopLimitDb", -check.stopLimitDb}};
}

// The scheme the plots draw: which bands are pass and stop, and their limits.
ordered_json schemeJson(const filter::Requirements& r) {
    ordered_json edges = ordered_json::array();
    for (int k = 0; k < record::edgeCount(r.response); ++k) edges.push_back(r.edgeHz[static_cast<std::size_t>(k)]);
    return {{"response", record::nameOf(r.response)},
            {"edgesHz", edges},
            {"passDb", r.passAttenuationDb},
            {"stopDb", r.stopAttenuationDb}};
}

// Attenuation from the reference the check measures from, phase in degrees,
// group delay in seconds, at the plot's frequencies.
ordered_json responseJson(const std::vector<filter::ResponsePoint>& points, double referenceLossDb) {
    ordered_json hz = ordered_json::array(), loss = ordered_json::array(), phase = ordered_json::array(),
                 delay = ordered_json::array();
    for (const auto& p : points) {
        hz.push_back(p.frequencyHz);
        loss.push_back(std::isfinite(p.attenuationDb) ? ordered_json(p.attenuationDb - referenceLossDb) : ordered_json());
        phase.push_back(p.phaseRad * 180 / std::numbers::pi);
        delay.push_back(std::isfinite(p.groupDelaySeconds) ? ordered_json(p.groupDelaySeconds) : ordered_json());
    }
    return {{"hz", hz}, {"attenuationDb", loss}, {"phaseDeg", phase}, {"groupDelayS", delay}};
}

// The parts list's rows as objects (the CSV never quotes a quote).
ordered_json partsJson(const std::string& csv) {
    ordered_json rows = ordered_json::array();
    std::size_t at = csv.find("\r\n") + 2;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        const std::string line = csv.substr(at, end - at);
        at = end + 2;
        std::vector<std::string> cells;
        std::string cell;
        bool quoted = false;
        for (const char c : line) {
            if (c == '"') quoted = !quoted;
            else if (c == ',' && !quoted) cells.push_back(std::move(cell)), cell.clear();
            else cell += c;
        }
        cells.push_back(cell);
        if (cells.size() == 4)
            rows.push_back({{"designator", cells[0]}, {"value", cells[1]}, {"unit", cells[2]}, {"role", cells[3]}});
    }
    return rows;
}

// The plot's frequencies, and more of them across the pass band, whose
// ripple the detail plot shows.
std::vector<double> plotHz(const filter::Requirements& requirements) {
    if (!tools::plotRangeProblem(requirements).empty()) return {};
    std::vector<double> hz = tools::plotFrequencies(requirements);
    const auto& e = requirements.edgeHz;
    double from = 0, to = 0;
    switch (requirements.response) {
        case filter::Response::LowPass: from = hz.front(), to = e[0] * 1.1; break;
        case filter::Response::HighPass: from = e[1] / 1.1, to = hz.back(); break;
        case filter::Response::BandPass: from = e[1] / 1.1, to = e[2] * 1.1; break;
        default: return hz;
    }
    const auto dense = filter::logSpacedHz(from, to, 300);
    hz.insert(hz.end(), dense.begin(), dense.end());
    std::sort(hz.begin(), hz.end());
    hz.erase(std::unique(hz.begin(), hz.end()), hz.end());
    return hz;
}

// The ladder or chain of the inputs, or why there is none.
std::variant<filter::Design, Answer> designedLadderOrChain(const record::DesignInputs& inputs) {
    if (const auto problem = record::orderBeyondLimit(inputs)) return refused(422, *problem, "order");
    filter::Design design;
    try {
        design = filter::design(inputs.requirements, inputs.options);
    } catch (const filter::SynthesisError& problem) {
        return refused(422, std::string("the function has ") + problem.what() + "; choose another order", "order");
    } catch (const std::invalid_argument& problem) {
        return refused(422, std::string("the scheme makes no filter: ") + problem.what());
    }
    if (std::holds_alternative<filter::NoSolution>(design.result))
        return refused(422, "no solution for chosen values; change the gain (--gain) or the values (--value)");
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result); ladder && !filter::isRealisable(*ladder))
        return refused(422, "the element values overflow or vanish for these requirements; no ladder can be built");
    return design;
}

Answer ladderOrChain(const tools::Request& request, bool withReport, const TrialProgress& progress) {
    const record::DesignInputs& inputs = request.inputs;
    auto designed = designedLadderOrChain(inputs);
    if (auto* refusal = std::get_if<Answer>(&designed)) return std::move(*refusal);
    const filter::Design& design = std::get<filter::Design>(designed);
    const auto hz = plotHz(design.requirements);
    const tools::DesignAnalysis analysis =
        tools::analyseDesign(design, request.analysis, {}, progress ? progress : TrialProgress([](int, int) {}));
    const filter::Design& built = tools::builtDesign(design, analysis);
    auto recordJson = record::recordWithGainResistors(record::recordOf(inputs, design), design);
    if (request.analysis.asked()) recordJson["analysis"] = tools::analysisRecord(design, analysis);
    const filter::SchemeCheck& check = analysis.fitted ? analysis.fitted->check
                                       : analysis.standard ? analysis.standard->check
                                                           : analysis.exact;
    std::vector<filter::ResponsePoint> points;
    if (const auto* ladder = std::get_if<filter::Ladder>(&built.result)) points = filter::response(*ladder, hz);
    else points = filter::response(std::get<filter::SallenKeyChain>(built.result), hz);
    const std::string parts = tools::partsList(built);
    Answer answer;
    answer.body = {{"kind", std::holds_alternative<filter::Ladder>(design.result) ? "ladder" : "chain"},
                   {"record", recordJson.dump(2) + "\n"},
                   {"order", design.order},
                   {"check", checkJson(check)},
                   {"exactCheck", checkJson(analysis.exact)},
                   {"scheme", schemeJson(design.requirements)},
                   {"response", responseJson(points, check.referenceLossDb)},
                   {"parts", partsJson(parts)},
                   {"partsCsv", parts},
                   {"netlist", tools::spiceNetlist(built)},
                   {"schematic", schematic::svgOf(schematic::layoutDesign(built))},
                   {"warnings", tools::valueWarnings(design)}};
    if (withReport)
        answer.body["report"] = request.analysis.asked()
                                    ? tools::designReport(inputs, design) + tools::analysisReport(design, analysis)
                                    : tools::designReport(inputs, design) + tools::schemeCheckReport(design, check);
    return answer;
}

Answer cascadeAnswer(tools::CascadeDesign design, const tools::Request& request, bool withReport,
                     const TrialProgress& progress) {
    const auto hz = plotHz(design.cascade.requirements);
    // As varnel-design without --plot: no trials' envelope, the same record.
    if (request.analysis.asked()) design.analysis = tools::analyseCascade(design.cascade, request.analysis, {}, progress);
    const filter::ActiveCascade& built = design.built();
    const filter::SchemeCheck check = filter::checkScheme(built, built.requirements);
    const std::string parts = tools::cascadePartsList(built);
    Answer answer;
    answer.body = {{"kind", "cascade"},
                   {"record", tools::cascadeRecord(design)},
                   {"order", design.order},
                   {"check", checkJson(check)},
                   {"exactCheck", checkJson(filter::checkScheme(design.cascade, built.requirements))},
                   {"scheme", schemeJson(built.requirements)},
                   {"response", responseJson(filter::response(built, hz), check.referenceLossDb)},
                   {"parts", partsJson(parts)},
                   {"partsCsv", parts},
                   {"netlist", tools::cascadeNetlist(built, design.analysis ? design.analysis->quality : std::nullopt)},
                   {"schematic", schematic::svgOf(schematic::layoutCascade(built))},
                   {"warnings", tools::cascadeWarnings(built)}};
    if (withReport) answer.body["report"] = tools::cascadeReport(design);
    return answer;
}

Answer cascadeOfRequest(const tools::Request& request, bool withReport, const TrialProgress& progress) {
    const filter::Requirements& requirements = request.inputs.requirements;
    tools::CascadeDesign design;
    design.estimate = filter::estimateOrder(requirements);
    design.estimate.order = filter::cascadeOrderOf(design.estimate);
    design.order = request.cascade->order > 0 ? request.cascade->order : design.estimate.order;
    if (const auto beyond = record::cascadeOrderBeyondLimit(design.order, "--order")) return refused(422, *beyond, "order");
    try {
        design.cascade = filter::designCascade(requirements, design.estimate, design.order, request.cascade->options);
    } catch (const std::invalid_argument& error) {
        return refused(422, std::string("no cascade for these requirements: ") + error.what());
    }
    return cascadeAnswer(std::move(design), request, withReport, progress);
}

// The request of a body, or why it is refused.
std::variant<DesignRequest, Answer> requestOf(const std::string& body) {
    if (body.size() > kLargestBodyBytes) return refused(413, "the request is larger than 256 KiB");
    const nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
    if (json.is_discarded()) return refused(400, "the request is not JSON");
    auto read = designRequestOf(json);
    if (const auto* refusal = std::get_if<Refusal>(&read)) return refused(400, refusal->text, refusal->field);
    auto& request = std::get<DesignRequest>(read);
    if (request.request.analysis.tolerance && request.request.analysis.tolerance->trials > kLargestTrials)
        return refused(400, "--trials: at most " + std::to_string(kLargestTrials) + " in the studio", "trials");
    return std::move(request);
}

}  // namespace

Answer touchstoneAnswer(const std::string& body) {
    auto read = requestOf(body);
    if (auto* refusal = std::get_if<Answer>(&read)) return std::move(*refusal);
    tools::Request& request = std::get<DesignRequest>(read).request;
    request.analysis.tolerance.reset();  // the trials change no value of the ladder
    if (std::get<DesignRequest>(read).recordedCascade || request.cascade)
        return refused(400, "a Touchstone file is of a passive filter, not of an active cascade");
    try {
        auto designed = designedLadderOrChain(request.inputs);
        if (auto* refusal = std::get_if<Answer>(&designed)) return std::move(*refusal);
        const filter::Design& design = std::get<filter::Design>(designed);
        if (!std::holds_alternative<filter::Ladder>(design.result))
            return refused(400, "a Touchstone file is of a passive filter, not of a Sallen-Key chain");
        // As --touchstone writes it: the values built, with their losses where --q gives them.
        const tools::DesignAnalysis analysis = tools::analyseDesign(design, request.analysis, {}, [](int, int) {});
        const auto& ladder = std::get<filter::Ladder>(tools::builtDesign(design, analysis).result);
        const filter::LossyLadder network =
            analysis.lossy ? analysis.lossy->ladder : filter::withLosses(ladder, design.requirements, {});
        return {200, {{"touchstone", tools::touchstoneText(design, network, request.analysis.referenceOhm)}}};
    } catch (const std::exception& problem) {
        return refused(422, std::string("the design failed: ") + problem.what());
    }
}

Answer designAnswer(const std::string& body, bool withReport, const TrialProgress& progress,
                    const std::atomic<bool>* cancel) {
    auto read = requestOf(body);
    if (auto* refusal = std::get_if<Answer>(&read)) return std::move(*refusal);
    auto& request = std::get<DesignRequest>(read);
    request.request.analysis.cancel = cancel;
    try {
        if (request.recordedCascade) {
            tools::CascadeDesign design;
            design.estimate = request.recordedCascade->estimate;
            design.order = request.recordedCascade->order;
            design.cascade = std::move(request.recordedCascade->cascade);
            return cascadeAnswer(std::move(design), request.request, withReport, progress);
        }
        if (request.request.cascade) return cascadeOfRequest(request.request, withReport, progress);
        return ladderOrChain(request.request, withReport, progress);
    } catch (const std::exception& problem) {
        return refused(422, std::string("the design failed: ") + problem.what());
    }
}

}  // namespace varnel::web
