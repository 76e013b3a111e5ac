// Timing of the fit to E24 values: a 10th-order Chebyshev low-pass ladder
// (ten parts) and a 10th-order band-pass ladder (twenty parts), both beyond
// the exhaustive limit and so searched by coordinate descent with restarts,
// on one core and on two (the argument).

#include <benchmark/benchmark.h>

#include <array>
#include <variant>

#include "varnel/filter/analysis.h"

namespace varnel::filter {
namespace {

Requirements scheme(Response response, double passDb, double stopDb, std::array<double, 4> edgeHz) {
    Requirements requirements;
    requirements.kind = FilterKind::Passive;
    requirements.approximation = Approximation::Chebyshev;
    requirements.response = response;
    requirements.passAttenuationDb = passDb;
    requirements.stopAttenuationDb = stopDb;
    requirements.edgeHz = edgeHz;
    return requirements;
}

void fitLadder(benchmark::State& run, const Requirements& requirements) {
    DesignOptions designOptions;
    designOptions.order = 10;
    const Ladder ladder = std::get<Ladder>(design(requirements, designOptions).result);
    FitOptions options;
    options.threads = static_cast<int>(run.range(0));
    StandardFit<Ladder> fit;
    for (auto _ : run) benchmark::DoNotOptimize(fit = fitToSeries(ladder, requirements, options));
    run.counters["checks"] = static_cast<double>(fit.checked);
    run.counters["marginDb"] = fit.marginDb;
    run.counters["nearestMarginDb"] = fit.nearestMarginDb;
}

void FitOfATenPartLowPass(benchmark::State& run) { fitLadder(run, scheme(Response::LowPass, -1, -60, {1e3, 1.5e3})); }
BENCHMARK(FitOfATenPartLowPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void FitOfATwentyPartBandPass(benchmark::State& run) {
    fitLadder(run, scheme(Response::BandPass, -0.5, -60, {800e3, 950e3, 1050e3, 1250e3}));
}
BENCHMARK(FitOfATwentyPartBandPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnel::filter
