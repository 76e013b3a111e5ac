// Timing of the Monte Carlo tolerance analysis: 10 000 trials of a
// 10th-order LC band-pass ladder (ten resonators), each checked against the
// scheme at 400 frequencies, on one core.

#include <benchmark/benchmark.h>

#include <variant>

#include "filter/analysis.h"

namespace varnel::filter {
namespace {

Requirements bandPassScheme() {
    Requirements requirements;
    requirements.kind = FilterKind::Passive;
    requirements.approximation = Approximation::Chebyshev;
    requirements.response = Response::BandPass;
    requirements.passAttenuationDb = -0.5;
    requirements.stopAttenuationDb = -60;
    requirements.edgeHz = {800e3, 950e3, 1050e3, 1250e3};
    return requirements;
}

void TenThousandTrialsOfATenthOrderBandPass(benchmark::State& run) {
    const Requirements requirements = bandPassScheme();
    DesignOptions designOptions;
    designOptions.order = 10;
    const Ladder ladder = std::get<Ladder>(design(requirements, designOptions).result);
    YieldOptions options;
    options.tolerances = {2, 2, 0};
    options.trials = 10000;
    options.check.frequencyCount = 400;
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(ladder, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(10000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TenThousandTrialsOfATenthOrderBandPass)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel::filter
