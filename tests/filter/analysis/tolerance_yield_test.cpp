// Monte Carlo yield under part tolerances: the limits of 0 % tolerance,
// repeatable runs, the distributions against their quantiles, and the
// Wilson score interval against its closed form.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <optional>
#include <string>
#include <numbers>
#include <variant>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/tolerance_yield.h"
#include "tests/filter/analysis/dense_reference.h"
#include "tests/filter/analysis/designs.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using testing::LadderCase;

const LadderCase kLowPass{"", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -1, -40, {1e3, 2e3}, 50};

Ladder ladderOf(const LadderCase& c) { return std::get<Ladder>(testing::designOf(c).result); }

YieldOptions fivePercent(int trials, std::uint64_t seed = 7) {
    YieldOptions options;
    options.tolerances = {5, 5, 1};
    options.trials = trials;
    options.seed = seed;
    return options;
}

TEST(ToleranceYield, ZeroToleranceGivesAllOrNothing) {
    const Ladder ladder = ladderOf(kLowPass);
    YieldOptions options;
    options.trials = 50;
    const YieldReport meets = estimateYield(ladder, testing::requirementsOf(kLowPass), options);
    EXPECT_EQ(meets.passing, 50);
    EXPECT_DOUBLE_EQ(meets.yield, 1);
    options.check.checkStopDb = -50;  // the design reaches 45.3 dB
    const YieldReport misses = estimateYield(ladder, testing::requirementsOf(kLowPass), options);
    EXPECT_EQ(misses.passing, 0);
    EXPECT_DOUBLE_EQ(misses.yield, 0);
    EXPECT_DOUBLE_EQ(misses.leastStopAttenuationDb.p1, misses.leastStopAttenuationDb.p99);
}

TEST(ToleranceYield, SameSeedSameRunOtherSeedOtherRun) {
    const Ladder ladder = ladderOf(kLowPass);
    const Requirements requirements = testing::requirementsOf(kLowPass);
    YieldOptions options = fivePercent(300);
    options.envelopeHz = logSpacedHz(100, 1e4, 20);
    const YieldReport first = estimateYield(ladder, requirements, options);
    const YieldReport again = estimateYield(ladder, requirements, options);
    EXPECT_EQ(first.passing, again.passing);
    EXPECT_EQ(first.worstPassAttenuationDb.p50, again.worstPassAttenuationDb.p50);
    EXPECT_EQ(first.leastStopAttenuationDb.p1, again.leastStopAttenuationDb.p1);
    EXPECT_EQ(first.envelopeMaxDb, again.envelopeMaxDb);
    options.seed = 8;
    const YieldReport other = estimateYield(ladder, requirements, options);
    EXPECT_NE(first.worstPassAttenuationDb.p50, other.worstPassAttenuationDb.p50);
}

// Every trial has a random stream of its own: one, two or three threads
// give the same trials, the same envelope and the same percentiles.
TEST(ToleranceYield, SameSeedSameRunWhateverTheThreads) {
    const Ladder ladder = ladderOf(kLowPass);
    const Requirements requirements = testing::requirementsOf(kLowPass);
    YieldOptions options = fivePercent(1001);
    options.distribution = Distribution::Normal;
    options.envelopeHz = logSpacedHz(100, 1e4, 21);
    options.threads = 1;
    const YieldReport single = estimateYield(ladder, requirements, options);
    for (const int threads : {2, 3}) {
        options.threads = threads;
        const YieldReport report = estimateYield(ladder, requirements, options);
        EXPECT_EQ(report.passing, single.passing) << threads;
        for (const auto& [mine, theirs] : {std::pair{report.worstPassAttenuationDb, single.worstPassAttenuationDb},
                                           std::pair{report.leastStopAttenuationDb, single.leastStopAttenuationDb}}) {
            EXPECT_EQ(mine.p1, theirs.p1) << threads;
            EXPECT_EQ(mine.p50, theirs.p50) << threads;
            EXPECT_EQ(mine.highest, theirs.highest) << threads;
        }
        EXPECT_EQ(report.envelopeMinDb, single.envelopeMinDb) << threads;
        EXPECT_EQ(report.envelopeMaxDb, single.envelopeMaxDb) << threads;
    }
}

// A design exactly at its pass-band limit fails about half the trials;
// checked against -1.5 dB with 2 % parts it passes nearly all.
TEST(ToleranceYield, MarginAgainstACheckLimitRaisesTheYield) {
    const Ladder ladder = ladderOf(kLowPass);
    const Requirements requirements = testing::requirementsOf(kLowPass);
    YieldOptions options = fivePercent(400);
    options.tolerances = {2, 2, 0};
    const YieldReport atLimit = estimateYield(ladder, requirements, options);
    options.check.checkPassDb = -1.5;
    const YieldReport withMargin = estimateYield(ladder, requirements, options);
    EXPECT_LT(atLimit.yield, 0.5);
    EXPECT_GT(withMargin.yield, 0.9);
    EXPECT_LE(atLimit.yield95.lower, atLimit.yield);
    EXPECT_GE(atLimit.yield95.upper, atLimit.yield);
}

TEST(ToleranceYield, ConfidenceIntervalShrinksAsTrialsGrow) {
    const Ladder ladder = ladderOf(kLowPass);
    const Requirements requirements = testing::requirementsOf(kLowPass);
    double lastWidth = 1;
    for (const int trials : {100, 1000, 10000}) {
        YieldOptions options = fivePercent(trials);
        options.check.checkPassDb = -1.3;
        const YieldReport report = estimateYield(ladder, requirements, options);
        const double width = report.yield95.upper - report.yield95.lower;
        EXPECT_LT(width, lastWidth) << trials;
        lastWidth = width;
    }
}

// Closed form: at 0 and n successes the bounds are n / (n + z^2) from the
// far end; 5 of 10 gives 0.2366 .. 0.7634.
TEST(WilsonInterval, ClosedFormValues) {
    const double z2 = 1.959963984540054 * 1.959963984540054;
    EXPECT_DOUBLE_EQ(wilsonInterval(0, 10).lower, 0);
    EXPECT_NEAR(wilsonInterval(0, 10).upper, z2 / (10 + z2), 1e-12);
    EXPECT_NEAR(wilsonInterval(10, 10).lower, 10 / (10 + z2), 1e-12);
    for (const int n : {1, 7, 10, 1000, 12345}) {  // exactly, not 1 - 1e-16
        EXPECT_EQ(wilsonInterval(n, n).upper, 1) << n;
        EXPECT_EQ(wilsonInterval(0, n).lower, 0) << n;
    }
    EXPECT_NEAR(wilsonInterval(5, 10).lower, 0.2366, 1e-4);
    EXPECT_NEAR(wilsonInterval(5, 10).upper, 0.7634, 1e-4);
}

// A first-order low-pass (one series L): the loss at the pass edge grows
// with L, so the percentiles of the worst pass-band loss are the losses at
// L (1 + q) for the quantiles q of the distribution: +-0.98 t (uniform),
// +-2.326 t / 3 (normal).
struct DistributionCase {
    const char* name;
    Distribution distribution;
    double quantile99;  // of the factor's deviation, per unit tolerance
};

class PartDistribution : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(PartDistribution, PercentilesFollowTheDistribution) {
    LadderCase c = kLowPass;
    c.order = 1;
    const Ladder ladder = ladderOf(c);
    YieldOptions options;
    options.tolerances = {10, 0, 0};
    options.distribution = GetParam().distribution;
    options.trials = 20000;
    const YieldReport report = estimateYield(ladder, testing::requirementsOf(c), options);
    const auto lossWithFactor = [&](double factor) {
        Ladder scaled = ladder;
        scaled.elements[0].inductanceHenry *= factor;
        return -20 * std::log10(std::abs(transfer(scaled, 1e3)));
    };
    const double q = 0.10 * GetParam().quantile99;
    const double spread = lossWithFactor(1 + q) - lossWithFactor(1 - q);
    EXPECT_NEAR(report.worstPassAttenuationDb.p99, lossWithFactor(1 + q), 0.03 * spread);
    EXPECT_NEAR(report.worstPassAttenuationDb.p50, lossWithFactor(1), 0.03 * spread);
    EXPECT_NEAR(report.worstPassAttenuationDb.p1, lossWithFactor(1 - q), 0.03 * spread);
}

INSTANTIATE_TEST_SUITE_P(Distributions, PartDistribution,
                         ::testing::Values(DistributionCase{"Uniform", Distribution::Uniform, 0.98},
                                           DistributionCase{"Normal", Distribution::Normal, 2.326348 / 3}),
                         [](const ::testing::TestParamInfo<DistributionCase>& info) { return info.param.name; });

// Uniform parts stay within their tolerance: the envelope of a single
// inductor lies between the losses of L (1 - t) and L (1 + t).
TEST(ToleranceYield, UniformEnvelopeStaysWithinTheTolerance) {
    LadderCase c = kLowPass;
    c.order = 1;
    const Ladder ladder = ladderOf(c);
    YieldOptions options;
    options.tolerances = {10, 0, 0};
    options.trials = 2000;
    options.envelopeHz = {300, 1e3, 5e3};
    const YieldReport report = estimateYield(ladder, testing::requirementsOf(c), options);
    for (std::size_t i = 0; i < options.envelopeHz.size(); ++i) {
        Ladder low = ladder, high = ladder;
        low.elements[0].inductanceHenry *= 0.9;
        high.elements[0].inductanceHenry *= 1.1;
        const double least = -20 * std::log10(std::abs(transfer(low, options.envelopeHz[i])));
        const double most = -20 * std::log10(std::abs(transfer(high, options.envelopeHz[i])));
        EXPECT_GE(report.envelopeMinDb[i], least - 1e-12);
        EXPECT_LE(report.envelopeMaxDb[i], most + 1e-12);
        EXPECT_NEAR(report.envelopeMinDb[i], least, 0.01 * (most - least));
        EXPECT_NEAR(report.envelopeMaxDb[i], most, 0.01 * (most - least));
    }
}

// Each tolerance reaches only its own kind of part.
TEST(ToleranceYield, TolerancesApplyByPartKind) {
    const Ladder ladder = ladderOf(kLowPass);
    const testing::ChainCase c{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 4};
    const Design active = testing::designOf(c);
    const SallenKeyChain chain = std::get<SallenKeyChain>(active.result);
    const auto spread = [](const YieldReport& r) { return r.worstPassAttenuationDb.p99 - r.worstPassAttenuationDb.p1; };
    const auto run = [&](const auto& design, const Requirements& requirements, Tolerances tolerances) {
        YieldOptions options;
        options.tolerances = tolerances;
        options.trials = 200;
        return spread(estimateYield(design, requirements, options));
    };
    const Requirements passive = testing::requirementsOf(kLowPass);
    EXPECT_GT(run(ladder, passive, {5, 0, 0}), 0.01);
    EXPECT_GT(run(ladder, passive, {0, 5, 0}), 0.01);
    EXPECT_EQ(run(ladder, passive, {0, 0, 5}), 0);
    EXPECT_EQ(run(chain, active.requirements, {5, 0, 0}), 0);
    EXPECT_GT(run(chain, active.requirements, {0, 5, 0}), 0.01);
    EXPECT_GT(run(chain, active.requirements, {0, 0, 5}), 0.01);
}

TEST(ToleranceYield, ProgressIsToldRarelyAndEndsAtTheTotal) {
    YieldOptions options = fivePercent(1000);
    std::vector<int> told;
    options.progress = [&](int completed, int total) {
        EXPECT_EQ(total, 1000);
        told.push_back(completed);
    };
    estimateYield(ladderOf(kLowPass), testing::requirementsOf(kLowPass), options);
    ASSERT_FALSE(told.empty());
    EXPECT_LE(told.size(), 101u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(told.back(), 1000);
}

// A cancel heard after the first report: the trials stop early, and what
// was found is exactly a run asked for that many trials.
TEST(ToleranceYield, AStoppedRunIsTheRunOfTheTrialsItRan) {
    const Requirements requirements = testing::requirementsOf(kLowPass);
    for (const int threads : {1, 2}) {
        YieldOptions options = fivePercent(20000);
        options.threads = threads;
        std::atomic<bool> stop{false};
        options.stop = &stop;
        int told = 0;
        options.progress = [&](int completed, int) {
            stop = true;
            told = completed;
        };
        const YieldReport stopped = estimateYield(ladderOf(kLowPass), requirements, options);
        ASSERT_GT(stopped.trials, 0);
        ASSERT_LT(stopped.trials, 20000);
        EXPECT_EQ(told, stopped.trials);
        YieldOptions shorter = fivePercent(stopped.trials);
        const YieldReport whole = estimateYield(ladderOf(kLowPass), requirements, shorter);
        EXPECT_EQ(stopped.passing, whole.passing);
        EXPECT_EQ(stopped.worstPassAttenuationDb.p50, whole.worstPassAttenuationDb.p50);
        EXPECT_EQ(stopped.leastStopAttenuationDb.p99, whole.leastStopAttenuationDb.p99);
    }
}

// A run stopped part way gives no report: its figures would count trials
// that never ran. The flag is raised from the progress, as a listener for
// Ctrl-C raises it from another thread.
TEST(ToleranceYield, AnInterruptedRunEndsWithoutAReport) {
    for (const int threads : {1, 2}) {
        YieldOptions options = fivePercent(100'000);
        options.threads = threads;
        std::atomic<bool> interrupted{false};
        options.interrupted = &interrupted;
        int told = 0;
        options.progress = [&](int, int) {
            if (++told == 2) interrupted = true;
        };
        EXPECT_THROW(estimateYield(ladderOf(kLowPass), testing::requirementsOf(kLowPass), options), YieldInterrupted);
        EXPECT_EQ(told, 2) << threads << " threads";
    }
    // A flag that stays down changes nothing.
    YieldOptions options = fivePercent(500);
    const YieldReport plain = estimateYield(ladderOf(kLowPass), testing::requirementsOf(kLowPass), options);
    std::atomic<bool> interrupted{false};
    options.interrupted = &interrupted;
    const YieldReport listened = estimateYield(ladderOf(kLowPass), testing::requirementsOf(kLowPass), options);
    EXPECT_EQ(listened.passing, plain.passing);
    EXPECT_EQ(listened.worstPassAttenuationDb.p50, plain.worstPassAttenuationDb.p50);
}

}  // namespace
}  // namespace varnel::filter

namespace varnel::filter {
namespace {

struct DenseYieldCase {
    std::string name;
    Requirements requirements;
    int order;
    Tolerances tolerances;
    std::optional<double> checkPassDb;
    LadderForm form;
    int trials;
};

void PrintTo(const DenseYieldCase& c, std::ostream* os) { *os << c.name; }

class DenseYield : public ::testing::TestWithParam<DenseYieldCase> {};

template <class Circuit>
void expectSameVerdicts(const Circuit& nominal, const DenseYieldCase& c) {
    YieldOptions options;
    options.tolerances = c.tolerances;
    options.trials = c.trials;
    options.check.checkPassDb = c.checkPassDb;
    const YieldReport report = estimateYield(nominal, c.requirements, options);
    int densePassing = 0;
    std::vector<double> denseWorstPass;
    for (const Circuit& trial : drawTrials(nominal, options)) {
        const testing::DenseCheck dense = testing::denseCheck(trial, c.requirements, options.check);
        EXPECT_EQ(checkScheme(trial, c.requirements, options.check).passes, dense.passes)
            << "trial " << denseWorstPass.size() << ": worst pass " << dense.worstPassDb << " dB, least stop "
            << dense.leastStopDb << " dB";
        densePassing += dense.passes ? 1 : 0;
        denseWorstPass.push_back(dense.worstPassDb);
    }
    EXPECT_EQ(report.passing, densePassing);
    std::sort(denseWorstPass.begin(), denseWorstPass.end());
    EXPECT_NEAR(report.worstPassAttenuationDb.p50, denseWorstPass[denseWorstPass.size() / 2], 1e-3);
    // Both verdicts occur, or the table does not test the limit.
    EXPECT_GT(densePassing, 0);
    EXPECT_LT(densePassing, c.trials);
}

// The trials pass and fail as the dense reference judges them.
TEST_P(DenseYield, EveryTrialJudgedAsTheDenseReferenceJudgesIt) {
    const DenseYieldCase& c = GetParam();
    DesignOptions options;
    options.order = c.order;
    options.passive.form = c.form;
    options.active.equal = EqualParts::Resistors;
    options.active.sectionValue.fill(10e3);
    const Design design = filter::design(c.requirements, options);
    if (const auto* ladder = std::get_if<Ladder>(&design.result))
        expectSameVerdicts(*ladder, c);
    else
        expectSameVerdicts(std::get<SallenKeyChain>(design.result), c);
}

INSTANTIATE_TEST_SUITE_P(
    Designs, DenseYield,
    ::testing::Values(
        // A narrow pass band, 6 % of its centre: its dips between samples decide.
        DenseYieldCase{"NarrowBandPass",
                       testing::scheme(FilterKind::Passive, Approximation::Chebyshev, Response::BandPass, -4.184,
                                       -95.1121, {814.607, 2651.91, 2812.7, 2938.99}),
                       0, {0.1, 0.1, 0}, -5, LadderForm::Pi, 41},
        DenseYieldCase{"LowPassLadder",
                       testing::scheme(FilterKind::Passive, Approximation::Chebyshev, Response::LowPass, -1, -40,
                                       {1e3, 2e3, 0, 0}),
                       0, {2, 2, 0}, -1.2, LadderForm::T, 41},
        DenseYieldCase{"EvenOrderChain",
                       testing::scheme(FilterKind::Active, Approximation::Chebyshev, Response::LowPass, -1, -45,
                                       {1e3, 3e3, 0, 0}),
                       4, {0, 2, 1}, -1.2, LadderForm::T, 41}),
    [](const ::testing::TestParamInfo<DenseYieldCase>& info) { return info.param.name; });

// Each tolerance reaches its own kind of part and no other: the drawn
// trials keep every part of a kind without tolerance exactly.
// A cascade's trials take its lossy capacitors: with Q = 20 the pass band
// of every trial loses more than with lossless ones, so fewer trials pass;
// every drawn trial keeps the loss model, and its verdict is the one the
// lossy cascade's own check and the dense reference give it.
TEST(ToleranceYield, CascadeTrialsKeepTheirLossyCapacitors) {
    const Requirements requirements = testing::scheme(testing::A, testing::C, testing::LP, -1, -40, {1e3, 3e3, 0, 0});
    const OrderEstimate estimate = estimateOrder(requirements);
    const ActiveCascade cascade = designCascade(requirements, estimate, estimate.order, {});
    const PartQuality quality{std::nullopt, 20.0};
    const LossyCascade lossy{cascade, capacitorLossOf(quality)};
    YieldOptions options;
    options.tolerances = {0, 2, 1};
    options.trials = 400;
    options.check.checkPassDb = -1.6;
    const YieldReport lossless = estimateYield(cascade, requirements, options);
    const YieldReport withLoss = estimateYield(lossy, requirements, options);
    EXPECT_GT(withLoss.worstPassAttenuationDb.p50, lossless.worstPassAttenuationDb.p50 + 0.1);
    EXPECT_LT(withLoss.passing, lossless.passing);

    // A few trials against the dense reference, the limit amid their spread.
    options.trials = 4;
    options.check.checkPassDb.reset();
    options.check.checkPassDb = -estimateYield(lossy, requirements, options).worstPassAttenuationDb.p50;
    const YieldReport few = estimateYield(lossy, requirements, options);
    int passing = 0;
    for (const LossyCascade& trial : drawTrials(lossy, options)) {
        EXPECT_EQ(trial.loss.lossTangent, 1 / 20.0);
        const bool passes = testing::denseCheck(trial, requirements, options.check).passes;
        EXPECT_EQ(checkScheme(trial.cascade, quality, requirements, options.check).passes, passes);
        passing += passes ? 1 : 0;
    }
    EXPECT_EQ(few.passing, passing);
    EXPECT_GT(passing, 0);  // both verdicts occur
    EXPECT_LT(passing, options.trials);
}

TEST(ToleranceYield, DrawsOnlyThePartsOfKindsWithATolerance) {
    const Ladder ladder = std::get<Ladder>(testing::designOf(testing::bandPassOfOrderTen()).result);
    YieldOptions options;
    options.trials = 20;
    options.tolerances = {5, 0, 0};
    for (const Ladder& trial : drawTrials(ladder, options))
        for (std::size_t i = 0; i < ladder.elements.size(); ++i) {
            EXPECT_EQ(trial.elements[i].capacitanceFarad, ladder.elements[i].capacitanceFarad);
            EXPECT_NE(trial.elements[i].inductanceHenry, ladder.elements[i].inductanceHenry);
            EXPECT_LE(std::abs(trial.elements[i].inductanceHenry / ladder.elements[i].inductanceHenry - 1), 0.05);
        }
    const testing::ChainCase c{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 4};
    const auto chain = std::get<SallenKeyChain>(testing::designOf(c).result);
    for (const Tolerances tolerances : {Tolerances{0, 0, 5}, Tolerances{0, 5, 0}}) {
        options.tolerances = tolerances;
        const PartKind varied = tolerances.resistorPercent > 0 ? PartKind::Resistor : PartKind::Capacitor;
        for (const SallenKeyChain& trial : drawTrials(chain, options))
            for (std::size_t i = 0; i < chain.positions.size(); ++i)
                for (const auto member : {&ChainPosition::solved, &ChainPosition::common}) {
                    const Part& drawn = trial.positions[i].*member;
                    const Part& nominal = chain.positions[i].*member;
                    if (nominal.kind == varied)
                        EXPECT_LE(std::abs(drawn.value / nominal.value - 1), 0.05);
                    else
                        EXPECT_EQ(drawn.value, nominal.value);
                }
    }
}

}  // namespace
}  // namespace varnel::filter
