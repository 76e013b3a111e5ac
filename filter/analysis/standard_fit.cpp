#include "varnel/filter/analysis/standard_fit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/parallel.h"
#include "varnel/filter/analysis/part_values.h"

namespace varnel::filter {

namespace {

using Choice = std::vector<std::size_t>;  // candidate index of every part

std::optional<Series> seriesOf(PartQuantity quantity, const SeriesByKind& series) {
    switch (quantity) {
        case PartQuantity::Inductance: return series.inductor;
        case PartQuantity::Capacitance: return series.capacitor;
        case PartQuantity::Resistance: return series.resistor;
    }
    return std::nullopt;
}

// The candidates of every part and the scheme check of a choice of them.
template <class Design>
class FitProblem {
public:
    FitProblem(const Design& exact, const Requirements& requirements, const FitOptions& options)
        : exact_(exact), requirements_(requirements), options_(options) {
        const std::vector<double> values = partValues(exact);
        const std::vector<PartQuantity> quantities = partQuantities(exact);
        for (std::size_t part = 0; part < values.size(); ++part) {
            const double value = values[part];
            const std::optional<Series> series = seriesOf(quantities[part], options.series);
            candidates_.push_back(series ? standardValuesAround(value, *series, options.valuesPerSide)
                                         : std::vector<double>{value});
            const double nearest = series ? nearestStandardValue(value, *series) : value;
            const auto& list = candidates_.back();
            nearest_.push_back(static_cast<std::size_t>(std::find(list.begin(), list.end(), nearest) - list.begin()));
        }
    }

    std::size_t parts() const { return candidates_.size(); }
    std::size_t candidatesOf(std::size_t part) const { return candidates_[part].size(); }
    const Choice& nearest() const { return nearest_; }

    std::size_t combinations() const {
        std::size_t product = 1;
        for (const auto& list : candidates_) {
            if (product > std::numeric_limits<std::size_t>::max() / list.size())
                return std::numeric_limits<std::size_t>::max();
            product *= list.size();
        }
        return product;
    }

    // Combination `index` in mixed radix, the last part the fastest.
    Choice choiceAt(std::size_t index) const {
        Choice choice(parts());
        for (std::size_t part = parts(); part-- > 0;) {
            choice[part] = index % candidates_[part].size();
            index /= candidates_[part].size();
        }
        return choice;
    }

    Design designOf(const Choice& choice) const {
        std::vector<double> values(parts());
        for (std::size_t part = 0; part < parts(); ++part) values[part] = candidates_[part][choice[part]];
        Design design = exact_;
        setPartValues(design, values);
        return design;
    }

    SchemeCheck check(const Choice& choice) const {
        ++checked_;
        return checkScheme(designOf(choice), requirements_, options_.check);
    }

    std::size_t checked() const { return checked_; }

private:
    const Design& exact_;
    const Requirements& requirements_;
    const FitOptions& options_;
    std::vector<std::vector<double>> candidates_;
    Choice nearest_;
    mutable std::atomic<std::size_t> checked_{0};
};

struct Best {
    double marginDb = -std::numeric_limits<double>::infinity();
    std::size_t order = std::numeric_limits<std::size_t>::max();  // ties go to the lowest
    Choice choice;

    void offer(double margin, std::size_t at, const Choice& candidate) {
        if (margin > marginDb || (margin == marginDb && at < order)) {
            marginDb = margin;
            order = at;
            choice = candidate;
        }
    }
};

Best bestOf(const std::vector<Best>& perWorker) {
    Best best;
    for (const Best& candidate : perWorker)
        if (!candidate.choice.empty()) best.offer(candidate.marginDb, candidate.order, candidate.choice);
    return best;
}

template <class Design>
Best exhaustiveSearch(const FitProblem<Design>& problem, int threads) {
    constexpr std::size_t kBlock = 16;
    const std::size_t count = problem.combinations();
    const int workers = workerCount(threads, count, kBlock);
    std::vector<Best> perWorker(workers);
    forEachBlock(count, kBlock, workers, [&](std::size_t first, std::size_t last, int worker) {
        for (std::size_t index = first; index < last; ++index) {
            const Choice choice = problem.choiceAt(index);
            perWorker[worker].offer(marginOf(problem.check(choice)), index, choice);
        }
    });
    return bestOf(perWorker);
}

// SplitMix64 (Steele, Lea and Flood) for the random starts.
std::uint64_t splitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Start 0 is nearest rounding; start k draws every part's candidate from a
// stream of its own.
template <class Design>
Choice startOf(const FitProblem<Design>& problem, std::size_t start, std::uint64_t seed) {
    if (start == 0) return problem.nearest();
    std::uint64_t state = seed ^ (0x243f6a8885a308d3ULL * start);
    Choice choice(problem.parts());
    for (std::size_t part = 0; part < choice.size(); ++part)
        choice[part] = splitMix(state) % problem.candidatesOf(part);
    return choice;
}

// Each part in turn moves to its best candidate, the others held, until a
// whole round improves nothing: the margin never falls, so the result of
// the start from nearest rounding is at least as good as nearest rounding.
template <class Design>
std::pair<double, Choice> descend(const FitProblem<Design>& problem, Choice choice) {
    double margin = marginOf(problem.check(choice));
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t part = 0; part < choice.size(); ++part) {
            const std::size_t held = choice[part];
            for (std::size_t candidate = 0; candidate < problem.candidatesOf(part); ++candidate) {
                if (candidate == held) continue;
                Choice trial = choice;
                trial[part] = candidate;
                const double trialMargin = marginOf(problem.check(trial));
                if (trialMargin > margin) {
                    margin = trialMargin;
                    choice = std::move(trial);
                    improved = true;
                }
            }
        }
    }
    return {margin, choice};
}

template <class Design>
Best descentSearch(const FitProblem<Design>& problem, const FitOptions& options) {
    const std::size_t starts = 1 + static_cast<std::size_t>(std::max(0, options.restarts));
    const int workers = workerCount(options.threads, starts, 1);
    std::vector<Best> perWorker(workers);
    forEachBlock(starts, 1, workers, [&](std::size_t first, std::size_t, int worker) {
        const auto [margin, choice] = descend(problem, startOf(problem, first, options.seed));
        perWorker[worker].offer(margin, first, choice);
    });
    return bestOf(perWorker);
}

template <class Design>
StandardFit<Design> fit(const Design& exact, const Requirements& requirements, const FitOptions& options) {
    const FitProblem<Design> problem(exact, requirements, options);
    StandardFit<Design> result;
    result.combinations = problem.combinations();
    result.nearestMarginDb = marginOf(problem.check(problem.nearest()));
    result.search = result.combinations <= options.exhaustiveLimit ? FitSearch::Exhaustive : FitSearch::CoordinateDescent;
    const Best best = result.search == FitSearch::Exhaustive ? exhaustiveSearch(problem, options.threads)
                                                             : descentSearch(problem, options);
    result.fitted = problem.designOf(best.choice);
    result.check = checkScheme(result.fitted, requirements, options.check);
    result.marginDb = marginOf(result.check);
    result.checked = problem.checked();
    return result;
}

}  // namespace

double marginOf(const SchemeCheck& check) { return std::min(check.passMarginDb, check.stopMarginDb); }

StandardFit<Ladder> fitToSeries(const Ladder& ladder, const Requirements& requirements, const FitOptions& options) {
    return fit(ladder, requirements, options);
}

StandardFit<SallenKeyChain> fitToSeries(const SallenKeyChain& chain, const Requirements& requirements,
                                        const FitOptions& options) {
    return fit(chain, requirements, options);
}

StandardFit<ActiveCascade> fitToSeries(const ActiveCascade& cascade, const Requirements& requirements,
                                       const FitOptions& options) {
    return fit(cascade, requirements, options);
}

}  // namespace varnel::filter
