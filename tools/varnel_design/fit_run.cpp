#include "tools/varnel_design/fit_run.h"

#include <csignal>

#include "tools/varnel_design/progress_bar.h"

namespace varnel::tools {

namespace {

std::atomic<bool> interruptedFlag{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the Ctrl-C handler sets the flag");

extern "C" void onInterrupt(int) { interruptedFlag.store(true); }

using Handler = void (*)(int);
Handler previousHandler = SIG_DFL;

}  // namespace

FitInterruption::FitInterruption() {
    interruptedFlag = false;
    previousHandler = std::signal(SIGINT, onInterrupt);
}

FitInterruption::~FitInterruption() { std::signal(SIGINT, previousHandler == SIG_ERR ? SIG_DFL : previousHandler); }

const std::atomic<bool>* FitInterruption::flag() const { return &interruptedFlag; }

filter::FitOptions fitOptionsOf(const filter::SeriesByKind& series, const filter::CheckOptions& check,
                                double budgetSeconds) {
    filter::FitOptions options;
    options.series = series;
    options.check = check;
    options.budgetSeconds = budgetSeconds;
    return options;
}

const char* fitEndName(filter::FitEnd end) {
    switch (end) {
        case filter::FitEnd::Complete: return "complete";
        case filter::FitEnd::Budget: return "budget";
        case filter::FitEnd::Interrupted: return "interrupted";
    }
    return "complete";
}

std::string fitSearchWords(filter::FitSearch search, std::size_t combinations, double combinationsLog10,
                           filter::FitEnd end, std::size_t done, std::size_t total) {
    const std::string count = filter::combinationsInWords(combinations, combinationsLog10);
    std::string words = search == filter::FitSearch::Exhaustive ? "every one of " + count + " combinations"
                                                                 : "coordinate descent over " + count + " combinations";
    if (end == filter::FitEnd::Complete) return words;
    const std::string unit = search == filter::FitSearch::Exhaustive ? " combinations" : " starts";
    return words + "; " + (end == filter::FitEnd::Budget ? "stopped by the time budget" : "interrupted") +
           " after " + std::to_string(done) + " of " + std::to_string(total) + unit +
           ": the best set found so far";
}

}  // namespace varnel::tools
