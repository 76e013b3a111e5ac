#include "tools/varnel_design/analysis_run.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "record/design_inputs.h"
#include "tools/varnel_design/fit_run.h"

namespace varnel::tools {
namespace {

constexpr int kPlotPoints = 801;

filter::CheckOptions checkOptionsOf(const AnalysisRequest& request) {
    filter::CheckOptions options;
    options.checkPassDb = request.checkPassDb;
    options.checkStopDb = request.checkStopDb;
    return options;
}

// Calls `work` with the ladder or the chain of the design.
template <class Work>
auto withCircuit(const filter::Design& design, Work&& work) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) return work(*ladder);
    return work(std::get<filter::SallenKeyChain>(design.result));
}

StandardValues standardValuesOf(const filter::Design& design, const filter::SeriesByKind& series,
                                const filter::CheckOptions& check) {
    StandardValues standard{series, design, {}};
    withCircuit(design, [&](const auto& circuit) {
        const auto rounded = filter::roundToSeries(circuit, series);
        standard.check = filter::checkScheme(rounded, design.requirements, check);
        standard.design.result = rounded;
        return 0;
    });
    return standard;
}

filter::YieldOptions yieldOptionsOf(const ToleranceRequest& request, const filter::CheckOptions& check) {
    filter::YieldOptions options;
    options.tolerances = request.tolerances;
    options.distribution = request.distribution;
    options.trials = request.trials;
    options.seed = request.seed;
    options.check = check;
    return options;
}

ToleranceRun toleranceRunOf(const filter::Design& built, const ToleranceRequest& request,
                            const filter::CheckOptions& check, const std::vector<double>& plotHz,
                            const TrialProgress& progress, const std::optional<LossyResponse>& lossy, int threads,
                            const std::atomic<bool>* cancel) {
    filter::YieldOptions options = yieldOptionsOf(request, check);
    options.threads = threads;
    options.envelopeHz = plotHz;
    options.progress = progress;
    options.stop = cancel;
    ToleranceRun run{request, {}};
    if (lossy) run.report = filter::estimateYield(lossy->ladder, built.requirements, options);
    else
        run.report = withCircuit(built, [&](const auto& circuit) {
            return filter::estimateYield(circuit, built.requirements, options);
        });
    return run;
}

FittedValues fittedValuesOf(const filter::Design& design, const filter::SeriesByKind& series,
                            const filter::CheckOptions& check, int threads, double budgetSeconds,
                            const std::atomic<bool>* cancel) {
    FittedValues fitted;
    fitted.design = design;
    withCircuit(design, [&](const auto& circuit) {
        filter::FitOptions fitOptions = fitOptionsOf(series, check, budgetSeconds);
        fitOptions.threads = threads;
        fitOptions.interrupted = cancel;
        const auto fitWith = [&](const filter::FitOptions& options) {
            return filter::fitToSeries(circuit, design.requirements, options);
        };
        // A caller with its own cancel runs the fit as it is, without the
        // terminal's progress bar and Ctrl-C.
        const auto fit = cancel ? fitWith(fitOptions) : runFit(fitOptions, fitWith);
        fitted.design.result = fit.fitted;
        fitted.check = fit.check;
        fitted.search = fit.search;
        fitted.marginDb = fit.marginDb;
        fitted.nearestMarginDb = fit.nearestMarginDb;
        fitted.combinations = fit.combinations;
        fitted.searchWords = fitSearchWords(fit);
        fitted.end = fit.end;
        return 0;
    });
    return fitted;
}

PartSensitivities sensitivitiesOf(const filter::Design& built, const AnalysisRequest& request,
                                  const filter::CheckOptions& check) {
    PartSensitivities result;
    withCircuit(built, [&](const auto& circuit) {
        result.sensitivities = filter::sensitivities(circuit, built.requirements, check);
        if (request.tolerance)
            result.worstCase = filter::worstCase(circuit, built.requirements, request.tolerance->tolerances, check);
        return 0;
    });
    return result;
}

std::optional<LossyResponse> lossyResponseOf(const filter::Design& built, const filter::PartQuality& quality,
                                             const filter::CheckOptions& check) {
    const auto* ladder = std::get_if<filter::Ladder>(&built.result);
    if (!ladder) return std::nullopt;
    LossyResponse lossy;
    lossy.quality = quality;
    lossy.ladder = filter::withLosses(*ladder, built.requirements, quality);
    lossy.referenceHz = lossy.ladder.referenceHz;
    lossy.referenceLossDb = -20 * std::log10(std::abs(filter::transfer(lossy.ladder, lossy.referenceHz)));
    lossy.check = filter::checkScheme(lossy.ladder, built.requirements, check);
    lossy.leastPassDb = filter::leastPassAttenuationDb(lossy.ladder, built.requirements);
    return lossy;
}

}  // namespace

filter::SchemeCheck exactCheck(const filter::Design& design, const AnalysisRequest& request) {
    return withCircuit(design, [&](const auto& circuit) {
        return filter::checkScheme(circuit, design.requirements, checkOptionsOf(request));
    });
}

DesignAnalysis analyseDesign(const filter::Design& design, const AnalysisRequest& request,
                             const std::vector<double>& plotHz, const TrialProgress& progress) {
    const filter::CheckOptions check = checkOptionsOf(request);
    DesignAnalysis analysis;
    analysis.exact = exactCheck(design, request);
    if (request.series) analysis.standard = standardValuesOf(design, *request.series, check);
    if (request.series && request.fit)
        analysis.fitted =
            fittedValuesOf(design, *request.series, check, request.threads, request.fitSeconds, request.cancel);
    const filter::Design& built = builtDesign(design, analysis);
    analysis.sensitivity = sensitivitiesOf(built, request, check);
    if (request.quality) analysis.lossy = lossyResponseOf(built, *request.quality, check);
    if (request.tolerance) {
        analysis.tolerance = toleranceRunOf(built, *request.tolerance, check, plotHz, progress, analysis.lossy,
                                            request.threads, request.cancel);
        if (analysis.fitted)
            analysis.fitted->nearestYield = toleranceRunOf(
                analysis.standard->design, *request.tolerance, check, {}, {},
                request.quality ? lossyResponseOf(analysis.standard->design, *request.quality, check) : std::nullopt,
                request.threads, request.cancel)
                                                .report;
    }
    return analysis;
}

std::vector<double> plotFrequencies(const filter::Requirements& requirements) {
    const auto count = static_cast<std::size_t>(record::edgeCount(requirements.response));
    const double lowest = requirements.edgeHz[0];
    const double highest = requirements.edgeHz[count - 1];
    const double margin = std::max(2.0, std::sqrt(highest / lowest));
    return filter::logSpacedHz(lowest / margin, highest * margin, kPlotPoints);
}

std::string plotRangeProblem(const filter::Requirements& requirements) {
    // PLplot's logarithmic axis takes the logarithms of its ends and labels
    // every decade; beyond this many decades the labels run into each other.
    constexpr double kMostPlotDecades = 30;
    const auto hz = plotFrequencies(requirements);
    if (!std::isnormal(hz.front()) || !std::isnormal(hz.back()))
        return "the band edges lie too far apart to be plotted on one axis";
    const double decades = std::log10(hz.back()) - std::log10(hz.front());
    if (decades > kMostPlotDecades)
        return "the plot would span " + std::to_string(static_cast<int>(std::ceil(decades))) +
               " decades of frequency; it can show at most 30";
    return {};
}

const filter::Design& builtDesign(const filter::Design& design, const DesignAnalysis& analysis) {
    if (analysis.fitted) return analysis.fitted->design;
    return analysis.standard ? analysis.standard->design : design;
}

}  // namespace varnel::tools
