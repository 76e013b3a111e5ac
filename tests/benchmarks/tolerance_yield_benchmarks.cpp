// Timing of the Monte Carlo tolerance analysis: 10 000 trials of a
// 10th-order LC band-pass ladder (ten resonators) and of a 6th-order
// Sallen-Key chain on one core, and 100 000 trials of a 9th-order band-pass
// (18 parts) on one core and on two; each trial checked against the scheme
// at 400 frequencies.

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
    options.threads = 1;
    options.check.frequencyCount = 400;
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(ladder, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(10000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TenThousandTrialsOfATenthOrderBandPass)->Unit(benchmark::kMillisecond);

// The argument is the number of threads.
void HundredThousandTrialsOfAnEighteenPartBandPass(benchmark::State& run) {
    const Requirements requirements = bandPassScheme();
    DesignOptions designOptions;
    designOptions.order = 9;
    const Ladder ladder = std::get<Ladder>(design(requirements, designOptions).result);
    YieldOptions options;
    options.tolerances = {2, 2, 0};
    options.trials = 100000;
    options.threads = static_cast<int>(run.range(0));
    options.check.frequencyCount = 400;
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(ladder, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(100000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(HundredThousandTrialsOfAnEighteenPartBandPass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void TenThousandTrialsOfASixthOrderChain(benchmark::State& run) {
    Requirements requirements;
    requirements.kind = FilterKind::Active;
    requirements.approximation = Approximation::Chebyshev;
    requirements.response = Response::LowPass;
    requirements.passAttenuationDb = -0.5;
    requirements.stopAttenuationDb = -50;
    requirements.edgeHz = {1e3, 2.5e3, 0, 0};
    DesignOptions designOptions;
    designOptions.order = 6;
    designOptions.active.equal = EqualParts::Resistors;
    designOptions.active.sectionValue = {10e3, 10e3, 10e3};
    const SallenKeyChain chain = std::get<SallenKeyChain>(design(requirements, designOptions).result);
    YieldOptions options;
    options.tolerances = {0, 5, 1};
    options.trials = 10000;
    options.threads = 1;
    options.check.frequencyCount = 400;
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(chain, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(10000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TenThousandTrialsOfASixthOrderChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel::filter
