// Timing of the Monte Carlo tolerance analysis: 10 000 trials of a
// 10th-order LC band-pass ladder (ten resonators), of a narrow 8th-order one
// and of a 6th-order Sallen-Key chain on one core, and 100 000 trials of a
// 9th-order band-pass (18 parts) on one core and on two; each trial checked
// against the scheme with every extremum of its bands found.

#include <benchmark/benchmark.h>

#include <variant>

#include "varnel/filter/analysis.h"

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
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(ladder, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(10000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TenThousandTrialsOfATenthOrderBandPass)->Unit(benchmark::kMillisecond);

// An 8th-order band-pass Pi ladder (16 parts, 18 with Rin and Rout) whose
// pass band is 6 % of its centre: most trials have dips to narrow down.
void TenThousandTrialsOfANarrowBandPass(benchmark::State& run) {
    Requirements requirements = bandPassScheme();
    requirements.passAttenuationDb = -4.184;
    requirements.stopAttenuationDb = -95.1121;
    requirements.edgeHz = {814.607, 2651.91, 2812.7, 2938.99};
    DesignOptions designOptions;
    designOptions.passive.form = LadderForm::Pi;
    const Ladder ladder = std::get<Ladder>(design(requirements, designOptions).result);
    YieldOptions options;
    options.tolerances = {0.3, 0.3, 0};
    options.trials = 10000;
    options.threads = 1;
    options.check.checkPassDb = -5;
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(ladder, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(10000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TenThousandTrialsOfANarrowBandPass)->Unit(benchmark::kMillisecond);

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
    for (auto _ : run) benchmark::DoNotOptimize(estimateYield(chain, requirements, options));
    run.counters["trials/s"] = benchmark::Counter(10000.0 * run.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(TenThousandTrialsOfASixthOrderChain)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel::filter
