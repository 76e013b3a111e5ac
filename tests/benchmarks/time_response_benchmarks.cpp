// Timing of the closed-form step response: the partial fractions of a
// 20th-order Chebyshev band-pass ladder (a 10th-order low-pass transformed)
// and its step at 1500 times, as the time plot draws it; the step's figures
// of a 20th-order Chebyshev low-pass ladder.

#include <benchmark/benchmark.h>

#include "varnel/filter/analysis/time_response.h"
#include "varnel/filter/design.h"

namespace varnel::filter {
namespace {

Ladder ladderOfOrderTwenty(Response response) {
    Requirements requirements;
    requirements.kind = FilterKind::Passive;
    requirements.approximation = Approximation::Chebyshev;
    requirements.response = response;
    requirements.passAttenuationDb = -0.5;
    requirements.stopAttenuationDb = -60;
    requirements.edgeHz = response == Response::BandPass ? std::array<double, 4>{800e3, 950e3, 1050e3, 1250e3}
                                                         : std::array<double, 4>{1e3, 1.2e3, 0, 0};
    DesignOptions options;
    options.order = response == Response::BandPass ? 10 : 20;
    return std::get<Ladder>(design(requirements, options).result);
}

void StepResponseOfOrderTwenty(benchmark::State& run) {
    const Ladder ladder = ladderOfOrderTwenty(Response::BandPass);
    for (auto _ : run) {
        const PartialFractions fractions = partialFractions(ladder);
        const double end = decaySeconds(fractions, 1e-4);
        double sum = 0;
        for (int k = 0; k <= 1500; ++k) sum += stepAt(fractions, end * k / 1500);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(StepResponseOfOrderTwenty)->Unit(benchmark::kMillisecond);

void StepFiguresOfOrderTwenty(benchmark::State& run) {
    const PartialFractions fractions = partialFractions(ladderOfOrderTwenty(Response::LowPass));
    for (auto _ : run) benchmark::DoNotOptimize(stepFigures(fractions));
}
BENCHMARK(StepFiguresOfOrderTwenty)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace varnel::filter
