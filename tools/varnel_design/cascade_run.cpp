#include "tools/varnel_design/cascade_run.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "record/design_outcome.h"
#include "shared/printable_text.h"
#include "tools/schematic/schematic_svg.h"
#include "tools/varnel_design/analysis_options.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/analysis_run.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "varnel/filter/active/cascade_order.h"
#include "tools/varnel_design/conditioning_refusal.h"
#include "tools/varnel_design/fit_run.h"
#include "tools/varnel_design/output_table.h"
#include "tools/varnel_design/plot_axis.h"
#include "tools/varnel_design/progress_bar.h"
#include "tools/varnel_design/response_plot.h"
#include "tools/varnel_design/staged_files.h"

namespace varnel::tools {

CascadeAnalysis analyseCascade(const filter::ActiveCascade& cascade, const AnalysisRequest& request,
                               const std::vector<double>& plotHz,
                               const std::function<void(int completedTrials, int totalTrials)>& progress) {
    filter::CheckOptions check;
    check.checkPassDb = request.checkPassDb;
    check.checkStopDb = request.checkStopDb;
    CascadeAnalysis analysis;
    analysis.exact = filter::checkScheme(cascade, cascade.requirements, check);
    if (request.series) {
        analysis.series = request.series;
        analysis.standard = filter::roundToSeries(cascade, *request.series);
        analysis.standardCheck = filter::checkScheme(*analysis.standard, cascade.requirements, check);
    }
    if (request.series && request.fit) {
        filter::FitOptions fitOptions = fitOptionsOf(*request.series, check, request.fitSeconds);
        fitOptions.threads = request.threads;
        fitOptions.interrupted = request.cancel;
        const auto fitWith = [&](const filter::FitOptions& options) {
            return filter::fitToSeries(cascade, cascade.requirements, options);
        };
        analysis.fitted = request.cancel ? fitWith(fitOptions) : runFit(fitOptions, fitWith);
    }
    const filter::ActiveCascade& built =
        analysis.fitted ? analysis.fitted->fitted : (analysis.standard ? *analysis.standard : cascade);
    analysis.sensitivity = filter::sensitivities(built, cascade.requirements, check);
    if (request.tolerance) {
        analysis.worstCase = filter::worstCase(built, cascade.requirements, request.tolerance->tolerances, check);
        filter::YieldOptions options;
        options.threads = request.threads;
        options.tolerances = request.tolerance->tolerances;
        options.distribution = request.tolerance->distribution;
        options.trials = request.tolerance->trials;
        options.seed = request.tolerance->seed;
        options.check = check;
        options.envelopeHz = plotHz;
        options.progress = progress;
        options.stop = request.cancel;
        analysis.toleranceRequest = request.tolerance;
        analysis.yield = request.quality ? filter::estimateYield(filter::LossyCascade{built, filter::capacitorLossOf(*request.quality)},
                                                                 cascade.requirements, options)
                                         : filter::estimateYield(built, cascade.requirements, options);
        if (analysis.fitted)
            analysis.nearestYield =
                request.quality ? filter::estimateYield(
                                      filter::LossyCascade{*analysis.standard, filter::capacitorLossOf(*request.quality)},
                                      cascade.requirements, options)
                                : filter::estimateYield(*analysis.standard, cascade.requirements, options);
    }
    if (request.noise) analysis.noise = cascadeNoise(built, *request.noise);
    if (request.quality) {
        analysis.quality = request.quality;
        analysis.lossyCheck = filter::checkScheme(built, *request.quality, cascade.requirements, check);
    }
    return analysis;
}

namespace {

int fail(const std::string& line) {
    std::fprintf(stderr, "varnel-design: %s\n", printableText(line).c_str());
    return 1;
}

// What a record's cascade cannot give, as the options of a cascade refuse it.
std::string cascadeRefusal(const Request& request) {
    if (const std::string problem = cascadeQualityProblem(request.analysis); !problem.empty()) return problem;
    if (request.analysis.touchstone) return "--touchstone: only for a passive filter";
    return outputRefused(request.outputs, kCascade);
}

// Every output of a designed or read cascade, each written whole or none.
int writeCascade(CascadeDesign& design, const Request& request) {
    const filter::Requirements& requirements = design.cascade.requirements;
    const auto& plots = request.analysis.plots;
    if (!request.analysis.portPlots.empty())
        return fail("--plot-ports: only a ladder has ports to draw, not an active cascade");
    const bool plotted = !plots.empty() || request.analysis.sheet;
    if (plotted)
        if (const std::string problem = plotRangeProblem(requirements); !problem.empty())
            return fail((plots.empty() ? "--sheet: " : "--plot: ") + problem);
    const std::vector<double> plotHz = plotted ? plotSamplesHz(requirements) : std::vector<double>{};
    if (request.analysis.asked()) {
        ProgressBar bar("Tolerance trials");
        design.analysis = analyseCascade(design.cascade, request.analysis, plotHz, std::ref(bar));
    }
    if (design.analysis) {
        if (!filter::isComputed(design.analysis->exact)) return fail(kBeyondDoubles);
        if (design.analysis->lossyCheck && !filter::isComputed(*design.analysis->lossyCheck))
            return fail(std::string(request.analysis.quality->capacitorQ ? "--q" : "--esr") + ": " + kLossyBeyondDoubles);
    }
    if (design.analysis && !request.analysis.timePlots.empty()) {
        CascadeAnalysis& a = *design.analysis;
        a.steps = stepsOf(design.cascade, a.standard ? &*a.standard : nullptr, a.fitted ? &a.fitted->fitted : nullptr,
                          a.series ? filter::seriesByKindName(*a.series) : "standard");
    }
    const std::string timeTitle =
        "Step and impulse response of the active cascade of order " + std::to_string(design.order);
    DesignedCircuit circuit;
    circuit.cascade = &design;
    std::vector<StagedFile> files = stagedOutputs(request.outputs, circuit);
    const bool reportToStandardOutput = std::any_of(request.outputs.begin(), request.outputs.end(),
                                                    [](const OutputRequest& output) { return output.toStandardOutput(); });
    for (const auto& plot : plots)
        files.push_back({plot,
                         [plot, paper = request.analysis.paper, &design, &plotHz](const std::filesystem::path& file) {
                             return writeResponsePlotWithModule(
                                 {&file, &plot, paper, nullptr, nullptr, &plotHz, &design});
                         },
                         "--plot"});
    for (const auto& plot : request.analysis.timePlots)
        files.push_back({plot,
                         [plot, paper = request.analysis.paper, &design, &timeTitle](const std::filesystem::path& file) {
                             return writeTimePlotWithModule({&file, &plot, paper, &timeTitle, &design.analysis->steps});
                         },
                         "--plot-time"});
    if (const auto& sheet = request.analysis.sheet)
        files.push_back({*sheet,
                         [paper = request.analysis.paper, &design, &plotHz](const std::filesystem::path& file) {
                             const schematic::Schematic drawing = schematic::layoutCascade(design.built());
                             const SheetText text{&drawing, cascadePartsList(design.built()), cascadeReport(design)};
                             const std::filesystem::path format = "sheet.pdf";
                             PlotJob job{&file, &format, paper, nullptr, nullptr, &plotHz, &design};
                             job.sheet = &text;
                             return writeResponsePlotWithModule(job);
                         },
                         "--sheet"});
    const bool reported = std::any_of(request.outputs.begin(), request.outputs.end(),
                                      [](const OutputRequest& output) { return output.kind == OutputKind::Report; });
    if (request.analysis.asked() && !reportToStandardOutput)
        files.push_back({"-", bytesProducer(cascadeReport(design)), "report"});
    if (const auto failure = writeStaged(files)) return fail(failure->name + " " + failure->reason);
    if (!reported && !request.analysis.asked())
        for (const std::string& warning : cascadeWarnings(design.built()))
            std::fprintf(stderr, "varnel-design: %s\n", warning.c_str());
    return 0;
}

// A chosen order may fall short of the scheme, as for a ladder; the
// estimated one meets it. The exact values are checked against the design's
// own scheme (with the op-amps of --gbw), once the outputs are written.
void warnOfAMissedScheme(const CascadeDesign& design) {
    warnOfMissedScheme(design.order, filter::checkScheme(design.cascade, design.cascade.requirements, {}));
}

}  // namespace

int runCascade(const Request& request) {
    const filter::Requirements& requirements = request.inputs.requirements;
    CascadeDesign design;
    design.estimate = filter::estimateOrder(requirements);
    design.estimate.order = filter::cascadeOrderOf(design.estimate);
    design.order = request.cascade->order > 0 ? request.cascade->order : design.estimate.order;
    if (const auto refused = record::cascadeOrderBeyondLimit(design.order, "--order")) return fail(*refused);
    try {
        design.cascade = filter::designCascade(requirements, design.estimate, design.order, request.cascade->options);
    } catch (const std::invalid_argument& error) {
        return fail(std::string("no cascade for these requirements: ") + error.what());
    }
    if (const std::string refused =
            conditioningRefusal(design.cascade, design.estimate, design.order, request.cascade->options);
        !refused.empty())
        return fail(refused);
    const int status = writeCascade(design, request);
    if (status == 0 && request.cascade->order > 0) warnOfAMissedScheme(design);
    return status;
}

int runCascadeFromRecord(const Request& request, record::CascadeResult read) {
    if (const std::string refused = cascadeRefusal(request); !refused.empty()) {
        std::fprintf(stderr, "varnel-design: --from: %s\n", refused.c_str());
        return 2;
    }
    CascadeDesign design;
    design.estimate = read.estimate;
    design.order = read.order;
    design.cascade = std::move(read.cascade);
    const int status = writeCascade(design, request);
    // A record of a chosen order warns as the design it was written from did.
    if (status == 0 && design.order != design.estimate.order) warnOfAMissedScheme(design);
    return status;
}

}  // namespace varnel::tools
