#include "tools/varnel_design/cascade_run.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tools/schematic/schematic_kicad.h"
#include "tools/schematic/schematic_ltspice.h"
#include "tools/schematic/schematic_svg.h"
#include "tools/varnel_design/analysis_options.h"
#include "tools/varnel_design/analysis_run.h"
#include "tools/varnel_design/cascade_outputs.h"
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
        filter::FitOptions options;
        options.series = *request.series;
        options.check = check;
        analysis.fitted = filter::fitToSeries(cascade, cascade.requirements, options);
    }
    const filter::ActiveCascade& built =
        analysis.fitted ? analysis.fitted->fitted : (analysis.standard ? *analysis.standard : cascade);
    analysis.sensitivity = filter::sensitivities(built, cascade.requirements, check);
    if (request.tolerance) {
        analysis.worstCase = filter::worstCase(built, cascade.requirements, request.tolerance->tolerances, check);
        filter::YieldOptions options;
        options.tolerances = request.tolerance->tolerances;
        options.distribution = request.tolerance->distribution;
        options.trials = request.tolerance->trials;
        options.seed = request.tolerance->seed;
        options.check = check;
        options.envelopeHz = plotHz;
        options.progress = progress;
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
    if (request.quality) {
        analysis.quality = request.quality;
        analysis.lossyCheck = filter::checkScheme(built, *request.quality, cascade.requirements, check);
    }
    return analysis;
}

namespace {

int fail(const std::string& line) {
    std::fprintf(stderr, "varnel-design: %s\n", line.c_str());
    return 1;
}

FileProducer producerOf(OutputKind kind, const CascadeDesign& design) {
    switch (kind) {
        case OutputKind::Json:
            return bytesProducer(cascadeRecord(design));
        case OutputKind::Spice:
            return bytesProducer(
                cascadeNetlist(design.built(), design.analysis ? design.analysis->quality : std::nullopt));
        case OutputKind::Parts:
            return bytesProducer(cascadePartsList(design.built()));
        case OutputKind::Schematic:
            return bytesProducer(schematic::svgOf(schematic::layoutCascade(design.built())));
        case OutputKind::KiCad:
            return bytesProducer(schematic::kicadOf(schematic::layoutCascade(design.built()),
                                                    schematic::stimulusOf(cascadeNetlist(design.built(), std::nullopt))));
        case OutputKind::LTspice:
            return bytesProducer(schematic::ltspiceOf(schematic::layoutCascade(design.built()),
                                                      schematic::stimulusOf(cascadeNetlist(design.built(), std::nullopt))));
        default:
            return bytesProducer(cascadeReport(design));
    }
}

// What a record's cascade cannot give, as the options of a cascade refuse it.
std::string cascadeRefusal(const Request& request) {
    if (const std::string problem = cascadeQualityProblem(request.analysis); !problem.empty()) return problem;
    if (request.analysis.touchstone) return "--touchstone: only for a passive filter";
    for (const auto& output : request.outputs)
        if (output.kind == OutputKind::Picture || output.kind == OutputKind::PictureFile)
            return output.option + ": designer's result screen shows the Sallen-Key chain only";
    return {};
}

// Every output of a designed or read cascade, each written whole or none.
int writeCascade(CascadeDesign& design, const Request& request) {
    const filter::Requirements& requirements = design.cascade.requirements;
    const auto& plots = request.analysis.plots;
    const bool plotted = !plots.empty() || request.analysis.sheet;
    if (plotted)
        if (const std::string problem = plotRangeProblem(requirements); !problem.empty())
            return fail((plots.empty() ? "--sheet: " : "--plot: ") + problem);
    const std::vector<double> plotHz = plotted ? plotFrequencies(requirements) : std::vector<double>{};
    if (request.analysis.asked()) design.analysis = analyseCascade(design.cascade, request.analysis, plotHz);
    std::vector<StagedFile> files;
    bool reportToStandardOutput = false;
    for (const auto& output : request.outputs) {
        files.push_back({output.path, producerOf(output.kind, design), output.option});
        reportToStandardOutput = reportToStandardOutput || output.toStandardOutput();
    }
    for (const auto& plot : plots)
        files.push_back({plot,
                         [plot, paper = request.analysis.paper, &design, &plotHz](const std::filesystem::path& file) {
                             return writeResponsePlotWithModule(
                                 {&file, &plot, paper, nullptr, nullptr, &plotHz, &design});
                         },
                         "--plot"});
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

}  // namespace

int runCascade(const Request& request) {
    const filter::Requirements& requirements = request.inputs.requirements;
    CascadeDesign design;
    design.estimate = filter::estimateOrder(requirements);
    design.order = request.cascade->order > 0 ? request.cascade->order : design.estimate.order;
    if (design.order > filter::kHighestCascadeOrder)
        return fail("the scheme needs order " + std::to_string(design.order) +
                    ", more than the 20 an active cascade offers; choose one with --order");
    try {
        design.cascade = filter::designCascade(requirements, design.estimate, design.order, request.cascade->options);
    } catch (const std::invalid_argument& error) {
        return fail(std::string("no cascade for these requirements: ") + error.what());
    }
    return writeCascade(design, request);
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
    return writeCascade(design, request);
}

}  // namespace varnel::tools
