#include "varnel/filter/analysis/standard_fit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <mutex>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/cascade_fit_margin.h"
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

    double combinationsLog10() const {
        double sum = 0;
        for (const auto& list : candidates_) sum += std::log10(static_cast<double>(list.size()));
        return sum;
    }

    std::size_t checked() const { return checked_; }
    void count() const { ++checked_; }
    const Design& exact() const { return exact_; }
    const Requirements& requirements() const { return requirements_; }
    const FitOptions& options() const { return options_; }
    const std::vector<std::vector<double>>& candidates() const { return candidates_; }

private:
    const Design& exact_;
    const Requirements& requirements_;
    const FitOptions& options_;
    std::vector<std::vector<double>> candidates_;
    Choice nearest_;
    mutable std::atomic<std::size_t> checked_{0};
};

// The margin the search ranks sets by: the scheme check itself, or for a
// cascade the margin on the check's samples (cascade_fit_margin.h). One per
// worker.
template <class Design>
class Evaluator {
public:
    explicit Evaluator(const FitProblem<Design>& problem) : problem_(problem) {}
    double margin(const Choice& choice) { return marginOf(problem_.check(choice)); }

private:
    const FitProblem<Design>& problem_;
};

template <>
class Evaluator<ActiveCascade> {
public:
    explicit Evaluator(const FitProblem<ActiveCascade>& problem)
        : problem_(problem),
          sampled_(problem.exact(), problem.candidates(),
                   schemeGrid(problem.requirements(), problem.exact().function.order, problem.options().check)) {}
    double margin(const Choice& choice) {
        problem_.count();
        return sampled_.margin(choice);
    }

private:
    const FitProblem<ActiveCascade>& problem_;
    CascadeSampleMargin sampled_;
};

// The budget and the interruption, looked at between margins.
class Stop {
public:
    explicit Stop(const FitOptions& options)
        : interrupted_(options.interrupted),
          budget_(options.budgetSeconds > 0),
          deadline_(std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(std::max(0.0, options.budgetSeconds)))) {}

    bool now() {
        if (reason_.load(std::memory_order_relaxed) != FitEnd::Complete) return true;
        if (interrupted_ && interrupted_->load(std::memory_order_relaxed)) {
            reason_ = FitEnd::Interrupted;
            return true;
        }
        if (budget_ && std::chrono::steady_clock::now() >= deadline_) {
            reason_ = FitEnd::Budget;
            return true;
        }
        return false;
    }
    FitEnd reason() const { return reason_; }

private:
    const std::atomic<bool>* interrupted_;
    bool budget_;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<FitEnd> reason_{FitEnd::Complete};
};

// Reports progress one call at a time.
class Progress {
public:
    Progress(const FitOptions& options, std::size_t total) : report_(options.progress), total_(total) {}
    void add(std::size_t amount) {
        const std::size_t done = done_ += amount;
        if (!report_) return;
        const std::lock_guard lock(mutex_);
        report_(done, total_);
    }
    std::size_t done() const { return done_; }

private:
    const std::function<void(std::size_t, std::size_t)>& report_;
    std::size_t total_;
    std::atomic<std::size_t> done_{0};
    std::mutex mutex_;
};

// A set the search ended on, its ranking margin and where it was found
// (ties go to the lowest).
struct Finalist {
    double marginDb = -std::numeric_limits<double>::infinity();
    std::size_t order = std::numeric_limits<std::size_t>::max();
    Choice choice;

    void offer(double margin, std::size_t at, const Choice& candidate) {
        if (choice.empty() || margin > marginDb || (margin == marginDb && at < order)) {
            marginDb = margin;
            order = at;
            choice = candidate;
        }
    }
};

template <class Design>
std::vector<Finalist> exhaustiveSearch(const FitProblem<Design>& problem, const FitOptions& options, Stop& stop,
                                       Progress& progress) {
    constexpr std::size_t kBlock = 64;
    const std::size_t count = problem.combinations();
    const int workers = workerCount(options.threads, count, kBlock);
    std::vector<Finalist> perWorker(workers);
    std::vector<std::unique_ptr<Evaluator<Design>>> evaluators;
    for (int worker = 0; worker < workers; ++worker) evaluators.push_back(std::make_unique<Evaluator<Design>>(problem));
    forEachBlock(count, kBlock, workers, [&](std::size_t first, std::size_t last, int worker) {
        for (std::size_t index = first; index < last; ++index) {
            if (stop.now()) return;
            const Choice choice = problem.choiceAt(index);
            perWorker[worker].offer(evaluators[worker]->margin(choice), index, choice);
        }
        progress.add(last - first);
    });
    return perWorker;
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
// whole round improves nothing or the search is stopped: the margin never
// falls, so the result of the start from nearest rounding is at least as
// good as nearest rounding.
template <class Design>
std::pair<double, Choice> descend(const FitProblem<Design>& problem, Evaluator<Design>& evaluator, Choice choice,
                                  Stop& stop) {
    double margin = evaluator.margin(choice);
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t part = 0; part < choice.size(); ++part) {
            const std::size_t held = choice[part];
            for (std::size_t candidate = 0; candidate < problem.candidatesOf(part); ++candidate) {
                if (candidate == held) continue;
                if (stop.now()) return {margin, choice};
                Choice trial = choice;
                trial[part] = candidate;
                const double trialMargin = evaluator.margin(trial);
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
std::vector<Finalist> descentSearch(const FitProblem<Design>& problem, const FitOptions& options, Stop& stop,
                                    Progress& progress) {
    const std::size_t starts = 1 + static_cast<std::size_t>(std::max(0, options.restarts));
    const int workers = workerCount(options.threads, starts, 1);
    std::vector<Finalist> finalists(starts);
    std::vector<std::unique_ptr<Evaluator<Design>>> evaluators;
    for (int worker = 0; worker < workers; ++worker) evaluators.push_back(std::make_unique<Evaluator<Design>>(problem));
    forEachBlock(starts, 1, workers, [&](std::size_t first, std::size_t, int worker) {
        if (first > 0 && stop.now()) return;
        const auto [margin, choice] = descend(problem, *evaluators[worker], startOf(problem, first, options.seed), stop);
        finalists[first].offer(margin, first, choice);
        if (!stop.now()) progress.add(1);
    });
    return finalists;
}

// The finalists best by the search's margin, checked by the scheme check
// itself beside nearest rounding; nearest rounding wins ties, so the fit is
// never worse than it.
constexpr std::size_t kCheckedFinalists = 4;

template <class Design>
StandardFit<Design> fit(const Design& exact, const Requirements& requirements, const FitOptions& options) {
    const FitProblem<Design> problem(exact, requirements, options);
    StandardFit<Design> result;
    result.combinations = problem.combinations();
    result.combinationsLog10 = problem.combinationsLog10();
    result.search = result.combinations <= options.exhaustiveLimit ? FitSearch::Exhaustive : FitSearch::CoordinateDescent;
    result.total = result.search == FitSearch::Exhaustive ? result.combinations
                                                          : 1 + static_cast<std::size_t>(std::max(0, options.restarts));
    Stop stop(options);
    Progress progress(options, result.total);
    std::vector<Finalist> finalists = result.search == FitSearch::Exhaustive
                                          ? exhaustiveSearch(problem, options, stop, progress)
                                          : descentSearch(problem, options, stop, progress);
    std::erase_if(finalists, [](const Finalist& f) { return f.choice.empty(); });
    std::sort(finalists.begin(), finalists.end(), [](const Finalist& a, const Finalist& b) {
        return a.marginDb > b.marginDb || (a.marginDb == b.marginDb && a.order < b.order);
    });
    result.fitted = problem.designOf(problem.nearest());
    result.check = checkScheme(result.fitted, requirements, options.check);
    result.nearestMarginDb = marginOf(result.check);
    result.marginDb = result.nearestMarginDb;
    for (std::size_t k = 0; k < std::min(finalists.size(), kCheckedFinalists); ++k) {
        if (finalists[k].choice == problem.nearest()) continue;
        Design design = problem.designOf(finalists[k].choice);
        SchemeCheck check = checkScheme(design, requirements, options.check);
        if (marginOf(check) > result.marginDb) {
            result.fitted = std::move(design);
            result.check = check;
            result.marginDb = marginOf(check);
        }
    }
    result.checked = problem.checked();
    result.end = stop.reason();
    result.done = progress.done();
    return result;
}

}  // namespace

double marginOf(const SchemeCheck& check) { return std::min(check.passMarginDb, check.stopMarginDb); }

std::string combinationsInWords(std::size_t combinations, double log10) {
    constexpr double kExactUpToLog10 = 12;
    if (log10 < kExactUpToLog10 && combinations != std::numeric_limits<std::size_t>::max())
        return std::to_string(combinations);
    double exponent = std::floor(log10);
    double mantissa = std::round(10 * std::pow(10.0, log10 - exponent)) / 10;
    if (mantissa >= 10) {
        mantissa /= 10;
        exponent += 1;
    }
    char text[64];
    std::snprintf(text, sizeof text, "about %.1fe%.0f (astronomically many)", mantissa, exponent);
    return text;
}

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
