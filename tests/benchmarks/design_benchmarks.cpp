// Timing of the design computations: order estimation with the prototype,
// the element values of a passive ladder, and the Newton solve of an active
// chain of each order.

#include <benchmark/benchmark.h>

#include "designer/active/active_solution.h"
#include "designer/approximation/order_estimation.h"
#include "designer/approximation/prototype_values.h"
#include "designer/passive/element_values.h"
#include "designer/passive/load_adaptation.h"

namespace varnel {
namespace {

DesignState LowPassScheme(Approximation approximation) {
    DesignState state;
    state.filterKind = 'P';
    state.approximation = approximation;
    state.responseType = 'D';
    state.f1 = 1;
    state.f2 = 2;
    state.passAttenuationEntry = -1;
    state.stopAttenuationEntry = -40;
    return state;
}

void OrderAndPrototype(benchmark::State& run, Approximation approximation) {
    DesignState state = LowPassScheme(approximation);
    for (auto _ : run) {
        state.passAttenuation = -state.passAttenuationEntry;
        state.stopAttenuation = -state.stopAttenuationEntry;
        state.order = EstimateOrder(state);
        if (approximation == 'C') {
            ChebyshevPrototype(state);
        } else {
            ButterworthPrototype(state);
        }
        benchmark::DoNotOptimize(state.g);
    }
}
BENCHMARK_CAPTURE(OrderAndPrototype, Chebyshev, 'C');
BENCHMARK_CAPTURE(OrderAndPrototype, Butterworth, 'B');

// Band-pass of order 10 in T: ten resonators, the largest passive listing.
void PassiveElements(benchmark::State& run) {
    DesignState state = LowPassScheme('C');
    state.responseType = 'P';
    state.frequencyUnit = "kHz";
    state.order = 10;
    state.centreFrequencySquared = 6;
    state.bandwidth = 1;
    state.passAttenuation = 1.2589254;
    state.passive.sourceImpedance = 50;
    state.passive.configuration = 'T';
    ChebyshevPrototype(state);
    for (auto _ : run) {
        DeriveLoadAndAdapt(state);
        for (int i = 1; i <= state.order; ++i) {
            benchmark::DoNotOptimize(PassiveElementValues(state, i));
        }
    }
}
BENCHMARK(PassiveElements);

// Chebyshev 1 dB low-pass with equal resistors and unity gain, common values
// differing between the sections.
void ActiveSolve(benchmark::State& run) {
    DesignState state;
    state.filterKind = 'A';
    state.approximation = 'C';
    state.responseType = 'D';
    state.passAttenuationEntry = -1;
    state.order = static_cast<int>(run.range(0));
    state.active.equalValueKind = 'R';
    state.active.amplification = 1;
    state.active.valueRatio = {0, 1, 2.2, 0.47};
    for (auto _ : run) {
        if (SolveActiveSections(state) != SolveOutcome::Solved) {
            run.SkipWithError("no solution");
            break;
        }
        benchmark::DoNotOptimize(state.solver.normalizedValue);
    }
    run.counters["steps"] = state.solver.iterationCount;
}
BENCHMARK(ActiveSolve)->DenseRange(2, 6);

}  // namespace
}  // namespace varnel
