#include "varnel/filter/analysis/tolerance_yield.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <numbers>
#include <array>
#include <atomic>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/lossy_network.h"
#include "varnel/filter/analysis/parallel.h"
#include "varnel/filter/analysis/scheme_grid.h"

namespace varnel::filter {

namespace {

// Factors 1 + t x for the parts. Every trial draws from a stream of its
// own, xoshiro256** seeded by SplitMix64 from the run's seed and the trial's
// number, so that a trial's parts do not depend on which thread runs it or
// on the trials before it; x comes from the raw 64-bit output by formulas of
// our own, so that a seed gives the same trials with any standard library.
class PartDraw {
public:
    PartDraw(std::uint64_t seed, std::uint64_t trial, Distribution distribution) : distribution_(distribution) {
        std::uint64_t stream = trial;
        std::uint64_t mix = seed ^ splitMix(stream);
        for (std::uint64_t& word : state_) word = splitMix(mix);
    }

    double factor(double tolerancePercent) {
        if (tolerancePercent == 0) return 1;
        const double tolerance = tolerancePercent / 100;
        if (distribution_ == Distribution::Uniform) return 1 + tolerance * (2 * unit() - 1);
        return 1 + tolerance / 3 * gaussian();
    }

private:
    // SplitMix64 (Steele, Lea and Flood): advances `state` and returns a
    // well mixed word of it.
    static std::uint64_t splitMix(std::uint64_t& state) {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }

    static std::uint64_t rotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    // xoshiro256** (Blackman and Vigna).
    std::uint64_t next() {
        const std::uint64_t result = rotateLeft(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotateLeft(state_[3], 45);
        return result;
    }

    // 53 random bits: [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

    // Box-Muller: two independent standard normal values from two uniform
    // ones; the second is kept for the next call.
    double gaussian() {
        if (hasSpare_) {
            hasSpare_ = false;
            return spare_;
        }
        const double radius = std::sqrt(-2 * std::log(1 - unit()));
        const double angle = 2 * std::numbers::pi * unit();
        spare_ = radius * std::sin(angle);
        hasSpare_ = true;
        return radius * std::cos(angle);
    }

    std::array<std::uint64_t, 4> state_{};
    Distribution distribution_;
    double spare_ = 0;
    bool hasSpare_ = false;
};

// An inductor has no capacitance and a capacitor no inductance: only the
// parts that are there are drawn.
void perturb(const Ladder& nominal, Ladder& trial, PartDraw& draw, const Tolerances& tolerances) {
    for (std::size_t i = 0; i < nominal.elements.size(); ++i) {
        const LadderElement& element = nominal.elements[i];
        if (element.kind != LadderElementKind::Capacitor)
            trial.elements[i].inductanceHenry = element.inductanceHenry * draw.factor(tolerances.inductorPercent);
        if (element.kind != LadderElementKind::Inductor)
            trial.elements[i].capacitanceFarad = element.capacitanceFarad * draw.factor(tolerances.capacitorPercent);
    }
}

void perturb(const LossyLadder& nominal, LossyLadder& trial, PartDraw& draw, const Tolerances& tolerances) {
    perturb(nominal.ladder, trial.ladder, draw, tolerances);
    updateLosses(trial);
}

double percentOf(const Part& part, const Tolerances& tolerances) {
    return part.kind == PartKind::Resistor ? tolerances.resistorPercent : tolerances.capacitorPercent;
}

void perturb(const SallenKeyChain& nominal, SallenKeyChain& trial, PartDraw& draw, const Tolerances& tolerances) {
    for (std::size_t i = 0; i < nominal.positions.size(); ++i) {
        const ChainPosition& position = nominal.positions[i];
        trial.positions[i].solved.value = position.solved.value * draw.factor(percentOf(position.solved, tolerances));
        trial.positions[i].common.value = position.common.value * draw.factor(percentOf(position.common, tolerances));
    }
}

void perturb(const ActiveCascade& nominal, ActiveCascade& trial, PartDraw& draw, const Tolerances& tolerances) {
    for (std::size_t k = 0; k < nominal.sections.size(); ++k) {
        const auto& parts = nominal.sections[k].parts;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const double percent =
                parts[i].kind == PartKind::Resistor ? tolerances.resistorPercent : tolerances.capacitorPercent;
            trial.sections[k].parts[i].value = parts[i].value * draw.factor(percent);
        }
    }
}

void perturb(const LossyCascade& nominal, LossyCascade& trial, PartDraw& draw, const Tolerances& tolerances) {
    perturb(nominal.cascade, trial.cascade, draw, tolerances);
}

double percentile(std::span<const double> sorted, double share) {
    const double position = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (position - static_cast<double>(below)) * (sorted[above] - sorted[below]);
}

// Sorts the values in place.
Percentiles percentilesOf(std::span<double> values) {
    if (values.empty()) return {};
    std::sort(values.begin(), values.end());
    return {percentile(values, 0.01), percentile(values, 0.5), percentile(values, 0.99), values.front(),
            values.back()};
}

// Smallest and largest loss ratio of the trials at each envelope frequency
// (the angular frequencies and ratios padded to whole blocks).
struct Envelope {
    std::size_t count;
    std::vector<AngularFrequency> at;
    std::vector<double> least;
    std::vector<double> most;

    explicit Envelope(const std::vector<double>& frequenciesHz) : count(frequenciesHz.size()) {
        for (const double hz : frequenciesHz) at.push_back(angularFrequency(hz));
        padToBlocks(at);
        least.assign(at.size(), std::numeric_limits<double>::infinity());
        most.assign(at.size(), 0);
    }

    // Losses from the trial's own reference (see SchemeCheck).
    template <class Network>
    void add(const Network& network, double referenceRatio) {
        for (std::size_t i = 0; i < at.size(); i += kFrequencyBlock) {
            const LossBlock ratio = lossPowerRatios(network, &at[i]);
            for (std::size_t k = 0; k < kFrequencyBlock; ++k) {
                least[i + k] = std::min(least[i + k], ratio[k] / referenceRatio);
                most[i + k] = std::max(most[i + k], ratio[k] / referenceRatio);
            }
        }
    }

    void merge(const Envelope& other) {
        for (std::size_t i = 0; i < at.size(); ++i) {
            least[i] = std::min(least[i], other.least[i]);
            most[i] = std::max(most[i], other.most[i]);
        }
    }

    std::vector<double> decibels(const std::vector<double>& ratios) const {
        std::vector<double> db;
        for (std::size_t i = 0; i < count; ++i) db.push_back(10 * std::log10(ratios[i]));
        return db;
    }
};

// The scheme's extremes of every trial. The slots are left uninitialised,
// so that a long run touches its memory only as its trials fill it: zeroing
// ten million of them up front took a second on a busy machine, during
// which an interrupt waited.
struct TrialResults {
    explicit TrialResults(std::size_t trials)
        : worstPassDb(std::make_unique_for_overwrite<double[]>(trials)),
          leastStopDb(std::make_unique_for_overwrite<double[]>(trials)),
          passed(std::make_unique_for_overwrite<char[]>(trials)),
          count(trials) {}
    std::unique_ptr<double[]> worstPassDb;
    std::unique_ptr<double[]> leastStopDb;
    std::unique_ptr<char[]> passed;
    std::size_t count;
};

YieldReport summarise(TrialResults results, const Envelope& envelope, const YieldOptions& options) {
    YieldReport report;
    report.trials = static_cast<int>(results.count);
    report.passing = static_cast<int>(std::count(results.passed.get(), results.passed.get() + results.count, 1));
    report.yield = report.trials > 0 ? static_cast<double>(report.passing) / report.trials : 0;
    report.yield95 = wilsonInterval(report.passing, report.trials);
    report.worstPassAttenuationDb = percentilesOf({results.worstPassDb.get(), results.count});
    report.leastStopAttenuationDb = percentilesOf({results.leastStopDb.get(), results.count});
    report.envelopeHz = options.envelopeHz;
    report.envelopeMinDb = envelope.decibels(envelope.least);
    report.envelopeMaxDb = envelope.decibels(envelope.most);
    return report;
}

// Each worker has its copy of the design, its network and its envelope, so
// that nothing is allocated inside the loop. Every trial writes its own
// slot and the envelopes merge by minimum and maximum, so the results do
// not depend on the threads. The caller's worker alone tells the progress.
template <class Design>
YieldReport runTrials(const Design& nominal, const Requirements& requirements, const YieldOptions& options) {
    constexpr std::size_t kTrialBlock = 64;
    const SchemeGrid grid = schemeGrid(requirements, orderOf(networkOf(nominal)), options.check);
    const int trials = std::max(0, options.trials);
    // At least every 2048 trials, so that a caller listening for an
    // interrupt through the progress hears it within a fraction of a second.
    const int progressStep = std::clamp(trials / 100, 1, 2048);
    TrialResults results(static_cast<std::size_t>(trials));
    // Which blocks of trials ran whole: a cancelled run reports the trials
    // before the first block that did not.
    std::vector<char> blockRan((static_cast<std::size_t>(trials) + kTrialBlock - 1) / kTrialBlock, 0);
    const int workers = workerCount(options.threads, static_cast<std::size_t>(trials), kTrialBlock);
    std::vector<Envelope> envelopes(workers, Envelope(options.envelopeHz));
    std::vector<Design> designs(workers, nominal);
    std::vector<decltype(networkOf(nominal))> networks(workers, networkOf(nominal));
    std::atomic<int> completed{0};
    int told = 0;
    forEachBlock(trials, kTrialBlock, workers, [&](std::size_t first, std::size_t last, int worker) {
        if (options.stop && options.stop->load()) return;
        for (std::size_t t = first; t < last; ++t) {
            if (options.interrupted && options.interrupted->load(std::memory_order_relaxed)) return;
            PartDraw draw(options.seed, t, options.distribution);
            perturb(nominal, designs[worker], draw, options.tolerances);
            fillNetwork(designs[worker], networks[worker]);
            const BandExtremes extremes = bandExtremes(networks[worker], grid);
            const SchemeCheck check = judge(extremes, grid);
            results.worstPassDb[t] = check.worstPassAttenuationDb;
            results.leastStopDb[t] = check.leastStopAttenuationDb;
            results.passed[t] = check.passes ? 1 : 0;
            envelopes[worker].add(networks[worker], extremes.reference.ratio);
        }
        blockRan[first / kTrialBlock] = 1;
        const int done = completed += static_cast<int>(last - first);
        if (worker == 0 && options.progress && done / progressStep > told / progressStep && done < trials) {
            told = done;
            options.progress(done, trials);
        }
    });
    if (completed < trials && options.interrupted && options.interrupted->load()) throw YieldInterrupted();
    if (completed < trials) {
        // Stopped: the trials before the first block that did not run, so
        // that the report is the one a run of that many trials gives (a block
        // taken just as the stop came may lie beyond; its trials are left out).
        const auto firstGap = static_cast<std::size_t>(std::find(blockRan.begin(), blockRan.end(), 0) - blockRan.begin());
        results.count = std::min(firstGap * kTrialBlock, static_cast<std::size_t>(trials));
    }
    if (options.progress && trials > 0) options.progress(static_cast<int>(results.count), trials);
    for (int worker = 1; worker < workers; ++worker) envelopes[0].merge(envelopes[worker]);
    return summarise(std::move(results), envelopes[0], options);
}

template <class Design>
std::vector<Design> trialsOf(const Design& nominal, const YieldOptions& options) {
    std::vector<Design> trials(static_cast<std::size_t>(std::max(0, options.trials)), nominal);
    for (std::size_t t = 0; t < trials.size(); ++t) {
        PartDraw draw(options.seed, t, options.distribution);
        perturb(nominal, trials[t], draw, options.tolerances);
    }
    return trials;
}

}  // namespace

// p' = (p + z^2 / 2n) / (1 + z^2 / n), half width
// z / (1 + z^2 / n) * sqrt(p (1 - p) / n + z^2 / 4n^2), z = 1.96 for 95 %.
ConfidenceInterval wilsonInterval(int successes, int trials) {
    if (trials <= 0) return {0, 1};
    constexpr double z = 1.959963984540054;
    const double n = trials;
    const double p = successes / n;
    const double scale = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / scale;
    const double half = z / scale * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n));
    // At 0 and n successes one bound is the share itself; the formula gives it
    // only to rounding.
    return {successes <= 0 ? 0.0 : std::max(0.0, centre - half), successes >= trials ? 1.0 : std::min(1.0, centre + half)};
}

YieldReport estimateYield(const Ladder& ladder, const Requirements& requirements, const YieldOptions& options) {
    return runTrials(ladder, requirements, options);
}

YieldReport estimateYield(const SallenKeyChain& chain, const Requirements& requirements,
                          const YieldOptions& options) {
    return runTrials(chain, requirements, options);
}

YieldReport estimateYield(const LossyLadder& lossy, const Requirements& requirements, const YieldOptions& options) {
    return runTrials(lossy, requirements, options);
}

std::vector<Ladder> drawTrials(const Ladder& nominal, const YieldOptions& options) {
    return trialsOf(nominal, options);
}

std::vector<SallenKeyChain> drawTrials(const SallenKeyChain& nominal, const YieldOptions& options) {
    return trialsOf(nominal, options);
}

YieldReport estimateYield(const ActiveCascade& cascade, const Requirements& requirements,
                          const YieldOptions& options) {
    return runTrials(cascade, requirements, options);
}

YieldReport estimateYield(const LossyCascade& lossy, const Requirements& requirements, const YieldOptions& options) {
    return runTrials(lossy, requirements, options);
}

std::vector<LossyCascade> drawTrials(const LossyCascade& nominal, const YieldOptions& options) {
    return trialsOf(nominal, options);
}

}  // namespace varnel::filter
