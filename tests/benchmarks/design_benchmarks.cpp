// Timing of the design computations: order estimation with the prototype,
// the element values of a passive ladder, and the Newton solve of an active
// chain of each order.

#include <benchmark/benchmark.h>

#include "varnel/filter/design.h"

namespace varnel::filter {
namespace {

Requirements lowPassScheme(Approximation approximation) {
    Requirements requirements;
    requirements.approximation = approximation;
    requirements.passAttenuationDb = -1;
    requirements.stopAttenuationDb = -40;
    requirements.edgeHz = {1e3, 2e3};
    return requirements;
}

void OrderAndPrototype(benchmark::State& run, Approximation approximation) {
    const Requirements requirements = lowPassScheme(approximation);
    for (auto _ : run) {
        const OrderEstimate estimate = estimateOrder(requirements);
        benchmark::DoNotOptimize(computePrototype(approximation, estimate.order, requirements.passAttenuationDb));
    }
}
BENCHMARK_CAPTURE(OrderAndPrototype, Chebyshev, Approximation::Chebyshev);
BENCHMARK_CAPTURE(OrderAndPrototype, Butterworth, Approximation::Butterworth);

// Band-pass of order 10 in T: ten resonators, the largest passive listing.
void PassiveElements(benchmark::State& run) {
    Requirements requirements = lowPassScheme(Approximation::Chebyshev);
    requirements.response = Response::BandPass;
    requirements.edgeHz = {1e3, 2e3, 3e3, 6e3};
    const OrderEstimate estimate = estimateOrder(requirements);
    const Prototype prototype = computePrototype(Approximation::Chebyshev, 10, -1);
    for (auto _ : run) benchmark::DoNotOptimize(designLadder(requirements, estimate, prototype, {50, LadderForm::T}));
}
BENCHMARK(PassiveElements);

// A 20th-order band-pass, elliptic (approximation, zero-shifting synthesis
// in 50-digit arithmetic, transforms) against Butterworth (closed form).
void TwentiethOrderBandPass(benchmark::State& run, Approximation approximation) {
    Requirements requirements = lowPassScheme(approximation);
    requirements.response = Response::BandPass;
    requirements.passAttenuationDb = -0.5;
    requirements.stopAttenuationDb = -60;
    requirements.edgeHz = {8e3, 9e3, 11e3, 12.5e3};
    DesignOptions options;
    options.order = 20;
    for (auto _ : run) benchmark::DoNotOptimize(design(requirements, options));
}
BENCHMARK_CAPTURE(TwentiethOrderBandPass, Elliptic, Approximation::Elliptic)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TwentiethOrderBandPass, Butterworth, Approximation::Butterworth)->Unit(benchmark::kMillisecond);

// Chebyshev 1 dB low-pass with equal resistors and unity gain, common values
// differing between the sections.
void ActiveSolve(benchmark::State& run) {
    Requirements requirements = lowPassScheme(Approximation::Chebyshev);
    requirements.kind = FilterKind::Active;
    const OrderEstimate estimate = estimateOrder(requirements);
    const int order = static_cast<int>(run.range(0));
    const ActiveOptions options{EqualParts::Resistors, {10e3, 22e3, 4.7e3}, 1};
    int steps = 0;
    for (auto _ : run) {
        const ActiveOutcome outcome = designActiveChain(requirements, estimate, order, options);
        const auto* chain = std::get_if<SallenKeyChain>(&outcome);
        if (chain == nullptr) {
            run.SkipWithError("no solution");
            break;
        }
        steps = chain->newtonSteps;
        benchmark::DoNotOptimize(chain);
    }
    run.counters["steps"] = steps;
}
BENCHMARK(ActiveSolve)->DenseRange(2, 6);

}  // namespace
}  // namespace varnel::filter
