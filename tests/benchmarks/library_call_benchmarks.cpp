// The library calls that tests/benchmarks/python_call_overhead.py times
// through the Python module, here straight from C++: a whole design of the
// README's low-pass, and its response at 400 and at 10 000 frequencies.

#include <benchmark/benchmark.h>

#include "varnel/filter/analysis.h"
#include "varnel/filter/design.h"

namespace varnel::filter {
namespace {

Requirements readmeScheme() {
    Requirements requirements;
    requirements.edgeHz = {1e3, 2e3};
    return requirements;
}

void WholeDesign(benchmark::State& run) {
    const Requirements requirements = readmeScheme();
    for (auto _ : run) benchmark::DoNotOptimize(design(requirements));
}
BENCHMARK(WholeDesign);

void LadderResponse(benchmark::State& run) {
    const Ladder ladder = std::get<Ladder>(design(readmeScheme()).result);
    const auto hz = logSpacedHz(100, 1e4, static_cast<int>(run.range(0)));
    for (auto _ : run) benchmark::DoNotOptimize(response(ladder, hz));
}
BENCHMARK(LadderResponse)->Arg(400)->Arg(10000);

}  // namespace
}  // namespace varnel::filter
