// Timing of an active cascade: the design of a 20th-order elliptic band-pass
// (ten Tow-Thomas and multiple-feedback sections) and its tolerance yield of
// 10 000 trials with 1 % resistors and 5 % capacitors.

#include <benchmark/benchmark.h>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_analysis.h"

namespace varnel::filter {
namespace {

Requirements ellipticBandPass() {
    Requirements requirements;
    requirements.kind = FilterKind::Active;
    requirements.approximation = Approximation::Elliptic;
    requirements.response = Response::BandPass;
    requirements.passAttenuationDb = -0.5;
    requirements.stopAttenuationDb = -60;
    requirements.edgeHz = {9.3e3, 9.8e3, 10.2e3, 10.75e3};
    return requirements;
}

// The band-pass of order 20 is the low-pass of order 10 transformed.
constexpr int kLowPassOrder = 10;

void CascadeDesign(benchmark::State& run) {
    const Requirements requirements = ellipticBandPass();
    const OrderEstimate estimate = estimateOrder(requirements);
    for (auto _ : run) benchmark::DoNotOptimize(designCascade(requirements, estimate, kLowPassOrder, {}));
}
BENCHMARK(CascadeDesign)->Unit(benchmark::kMillisecond);

// The trials on one core (argument 1) and on every core (0).
void CascadeYield(benchmark::State& run) {
    const Requirements requirements = ellipticBandPass();
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), kLowPassOrder, {});
    YieldOptions options;
    options.threads = static_cast<int>(run.range(0));
    options.trials = 10000;
    options.tolerances.resistorPercent = 1;
    options.tolerances.capacitorPercent = 5;
    double yield = 0;
    for (auto _ : run) yield = estimateYield(cascade, requirements, options).yield;
    run.counters["yield"] = yield;
    run.counters["nominalPasses"] = checkScheme(cascade, requirements).passes;
}
BENCHMARK(CascadeYield)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace varnel::filter
