#pragma once
// The yield of a design under component tolerances: Monte Carlo trials with
// every part drawn around its value, each trial checked against the scheme.
#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

enum class Distribution {
    Uniform,  // evenly within +-tolerance
    Normal,   // Gaussian with 3 sigma = tolerance (not truncated)
};

// Per part kind, in percent of the value (5 for 5 %). A ladder's
// terminations and a chain's amplifier gain are not varied.
struct Tolerances {
    double inductorPercent = 0;
    double capacitorPercent = 0;
    double resistorPercent = 0;
};

struct YieldOptions {
    Tolerances tolerances;
    Distribution distribution = Distribution::Uniform;
    int trials = 1000;
    std::uint64_t seed = 1;  // the same seed gives the same trials, whatever the threads
    int threads = 0;         // 0: every processor this process may run on
    CheckOptions check;
    // Frequencies of the loss envelope (smallest and largest loss of all
    // trials at each); none when empty.
    std::vector<double> envelopeHz;
    // Told about every 1 % of the trials and at the end.
    std::function<void(int completedTrials, int totalTrials)> progress;
    // Once *stop turns true (a user's cancel) no further block of trials
    // starts: the report is that of the first trials, as many as ran
    // without a gap (`trials` fewer than asked); the envelope may hold a
    // few trials more.
    const std::atomic<bool>* stop = nullptr;
    // Every worker stops at its next trial once *interrupted turns true (a
    // user's Ctrl-C), and the run ends in YieldInterrupted.
    const std::atomic<bool>* interrupted = nullptr;
};

// A yield stopped part way: the trials not run would make any figure of it
// untrue, so there is no report.
class YieldInterrupted : public std::runtime_error {
public:
    YieldInterrupted() : std::runtime_error("the tolerance trials were interrupted") {}
};

// Linear interpolation between the sorted trials' values.
struct Percentiles {
    double p1 = 0;
    double p50 = 0;
    double p99 = 0;
    double lowest = 0;   // the extremes the trials saw
    double highest = 0;
};

struct ConfidenceInterval {
    double lower = 0;
    double upper = 0;
};

// The Wilson score interval of a share, 95 %: valid also at 0 and 100 %.
ConfidenceInterval wilsonInterval(int successes, int trials);

struct YieldReport {
    int trials = 0;
    int passing = 0;
    double yield = 0;  // passing / trials
    ConfidenceInterval yield95;
    Percentiles worstPassAttenuationDb;  // over the trials, losses as in response.h
    Percentiles leastStopAttenuationDb;
    std::vector<double> envelopeHz;
    std::vector<double> envelopeMinDb;
    std::vector<double> envelopeMaxDb;
};

// Every trial checked as checkScheme checks a design (see scheme_grid.h).
YieldReport estimateYield(const Ladder& ladder, const Requirements& requirements, const YieldOptions& options);
YieldReport estimateYield(const SallenKeyChain& chain, const Requirements& requirements,
                          const YieldOptions& options);
// Lossy parts keep their quality factors as their values are drawn.
YieldReport estimateYield(const LossyLadder& lossy, const Requirements& requirements, const YieldOptions& options);

// The values of a run's trials in their order: trial t of estimateYield
// with the same options has the values of the t-th design drawn here.
std::vector<Ladder> drawTrials(const Ladder& nominal, const YieldOptions& options);
std::vector<SallenKeyChain> drawTrials(const SallenKeyChain& nominal, const YieldOptions& options);

}  // namespace varnel::filter
