#pragma once
// The standard-value fit as the program runs it: within its time budget,
// with a progress bar on a terminal, and stopped by Ctrl-C with the best
// set found so far (the outputs are then written whole and say so).
#include <string>

#include "varnel/filter/analysis/standard_fit.h"
#include "tools/varnel_design/progress_bar.h"

namespace varnel::tools {

// The fit's options for a run: the series, the check and the budget.
filter::FitOptions fitOptionsOf(const filter::SeriesByKind& series, const filter::CheckOptions& check,
                                double budgetSeconds);

// "every one of 625 combinations", "coordinate descent over about 3.2e27
// (astronomically many) combinations", with how the search ended when it
// was stopped.
template <class Design>
std::string fitSearchWords(const filter::StandardFit<Design>& fit);

std::string fitSearchWords(filter::FitSearch search, std::size_t combinations, double combinationsLog10,
                           filter::FitEnd end, std::size_t done, std::size_t total);
const char* fitEndName(filter::FitEnd end);

class FitInterruption {
public:
    FitInterruption();
    ~FitInterruption();
    FitInterruption(const FitInterruption&) = delete;
    FitInterruption& operator=(const FitInterruption&) = delete;
    const std::atomic<bool>* flag() const;
};

template <class Design>
std::string fitSearchWords(const filter::StandardFit<Design>& fit) {
    return fitSearchWords(fit.search, fit.combinations, fit.combinationsLog10, fit.end, fit.done, fit.total);
}

}  // namespace varnel::tools

namespace varnel::tools {

// Runs `fit` (a call of filter::fitToSeries with the options it is given)
// with the progress bar shown and Ctrl-C caught for its duration.
template <class Fit>
auto runFit(filter::FitOptions options, Fit&& fit) {
    const FitInterruption interruption;
    ProgressBar bar("fitting standard values");
    options.interrupted = interruption.flag();
    options.progress = [&bar](std::size_t done, std::size_t total) {
        bar(static_cast<int>(1000.0 * static_cast<double>(done) / static_cast<double>(total)), 1000);
    };
    return fit(options);
}

}  // namespace varnel::tools
