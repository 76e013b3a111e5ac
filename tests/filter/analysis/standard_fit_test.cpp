// The fit to standard values: a set that passes where nearest rounding
// fails, checked on a dense grid of its own; never worse than nearest
// rounding; the same set for the same options whatever the threads; and,
// where nothing passes, the best margin of all combinations.

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <variant>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/standard_fit.h"
#include "varnel/filter/analysis/part_values.h"
#include "tests/filter/analysis/dense_reference.h"
#include "tests/filter/analysis/designs.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using testing::LadderCase;

const LadderCase kLowPass{"ChebyshevLowPass", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -1, -40,
                          {1e3, 2e3}, 50};

// Largest loss up to the pass edge and smallest from the stop edge, on
// 20 000 frequencies per band.
std::pair<double, double> denseExtremes(const Ladder& ladder, const Requirements& requirements) {
    double worstPass = 0;
    for (const ResponsePoint& point : response(ladder, logSpacedHz(requirements.edgeHz[0] / 100, requirements.edgeHz[0], 20000)))
        worstPass = std::max(worstPass, point.attenuationDb);
    double leastStop = 1e9;
    for (const ResponsePoint& point : response(ladder, logSpacedHz(requirements.edgeHz[1], requirements.edgeHz[1] * 100, 20000)))
        leastStop = std::min(leastStop, point.attenuationDb);
    return {worstPass, leastStop};
}

bool isInSeries(double value, Series series) {
    const double mantissa = value / std::pow(10.0, std::floor(std::log10(value) + 1e-12));
    const auto values = seriesValues(series);
    return std::any_of(values.begin(), values.end(), [&](double v) { return std::abs(v - mantissa) < 1e-9; });
}

TEST(StandardFit, ChebyshevLowPassWithE24PartsPasses) {
    const Design design = testing::designOf(kLowPass);
    const Ladder& exact = std::get<Ladder>(design.result);
    const Ladder nearest = roundToSeries(exact, Series::E24);
    const auto [nearestPass, nearestStop] = denseExtremes(nearest, design.requirements);
    EXPECT_GT(nearestPass, 1.5);  // nearest rounding fails the 1 dB pass band

    const StandardFit<Ladder> fit = fitToSeries(exact, design.requirements, FitOptions{});
    EXPECT_EQ(fit.search, FitSearch::Exhaustive);
    ASSERT_TRUE(fit.check.passes);
    EXPECT_GT(fit.marginDb, fit.nearestMarginDb);
    const auto [pass, stop] = denseExtremes(fit.fitted, design.requirements);
    EXPECT_LE(pass, 1.0);
    EXPECT_GE(stop, 40.0);
    EXPECT_NEAR(pass, fit.check.worstPassAttenuationDb, 1e-3);
    const std::vector<double> exactValues = partValues(exact);
    const std::vector<double> fitted = partValues(fit.fitted);
    for (std::size_t i = 0; i < fitted.size(); ++i) {
        EXPECT_TRUE(isInSeries(fitted[i], Series::E24)) << fitted[i];
        EXPECT_LT(std::abs(std::log(fitted[i] / exactValues[i])), 2 * std::log(1.25)) << i;
    }
    EXPECT_EQ(fit.fitted.sourceOhm, exact.sourceOhm);
    EXPECT_EQ(fit.fitted.loadOhm, exact.loadOhm);
}

// Exhaustive and coordinate descent (forced by a limit of one combination)
// on a table of designs: neither below nearest rounding, descent not above
// the exhaustive optimum, and both the same with one thread and two.
TEST(StandardFit, NeverWorseThanNearestRoundingAndRepeatable) {
    const std::vector<LadderCase> cases{
        kLowPass,
        {"ButterworthHighPassPi", Approximation::Butterworth, Response::HighPass, LadderForm::Pi, -3, -30, {1e3, 3e3}, 600},
        {"ChebyshevBandPass", Approximation::Chebyshev, Response::BandPass, LadderForm::T, -1, -30,
         {8e3, 9.5e3, 10.5e3, 12.5e3}, 50, 3},
        {"ChebyshevBandReject", Approximation::Chebyshev, Response::BandReject, LadderForm::T, -1, -20,
         {800, 950, 1050, 1250}, 75, 3}};
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Design design = testing::designOf(c);
        const Ladder& exact = std::get<Ladder>(design.result);
        for (const Series series : {Series::E6, Series::E24}) {
            FitOptions options;
            options.series = {series, series, series};
            options.threads = 1;
            const StandardFit<Ladder> exhaustive = fitToSeries(exact, design.requirements, options);
            const double nearestMargin = marginOf(checkScheme(roundToSeries(exact, series), design.requirements));
            EXPECT_EQ(exhaustive.nearestMarginDb, nearestMargin);
            EXPECT_GE(exhaustive.marginDb, nearestMargin);
            options.exhaustiveLimit = 1;
            const StandardFit<Ladder> descent = fitToSeries(exact, design.requirements, options);
            EXPECT_EQ(descent.search, FitSearch::CoordinateDescent);
            EXPECT_GE(descent.marginDb, nearestMargin);
            EXPECT_LE(descent.marginDb, exhaustive.marginDb);
            for (const std::size_t limit : {std::size_t{1}, std::size_t{20000}}) {
                options.exhaustiveLimit = limit;
                options.threads = 2;
                const StandardFit<Ladder> twoThreads = fitToSeries(exact, design.requirements, options);
                EXPECT_EQ(partValues(twoThreads.fitted),
                          partValues((limit == 1 ? descent : exhaustive).fitted));
            }
        }
    }
}

// A pass band of 0.01 dB that no combination of E6 values meets: the fit
// says so and gives the best margin, which the test's own enumeration of
// every combination confirms.
TEST(StandardFit, WhereNothingPassesTheBestMarginOfAllCombinations) {
    const Design design = testing::designOf(kLowPass);
    const Ladder& exact = std::get<Ladder>(design.result);
    FitOptions options;
    options.series = {Series::E6, Series::E6, Series::E6};
    options.valuesPerSide = 1;
    options.check.checkPassDb = -0.01;
    const StandardFit<Ladder> fit = fitToSeries(exact, design.requirements, options);
    EXPECT_FALSE(fit.check.passes);
    EXPECT_EQ(fit.combinations, 32u);

    std::vector<std::vector<double>> candidates;
    for (const double value : partValues(exact)) {
        const auto e6 = seriesValues(Series::E6);
        const double decade = std::pow(10.0, std::floor(std::log10(value)));
        std::vector<double> around;
        for (int d = -1; d <= 1; ++d)
            for (const double m : e6) around.push_back(m * decade * std::pow(10.0, d));
        const auto above = std::upper_bound(around.begin(), around.end(), value);
        candidates.push_back({*(above - 1), *above});
    }
    double best = -1e9;
    for (int bits = 0; bits < 32; ++bits) {
        std::vector<double> values;
        for (std::size_t i = 0; i < candidates.size(); ++i) values.push_back(candidates[i][(bits >> i) & 1]);
        Ladder trial = exact;
        setPartValues(trial, values);
        best = std::max(best, marginOf(checkScheme(trial, design.requirements, options.check)));
    }
    EXPECT_NEAR(fit.marginDb, best, 1e-9);
}

// An active cascade's resistors and capacitors fitted to E24: the 1 dB
// Chebyshev low-pass that nearest rounding fails passes with the fitted set
// on the dense reference too; on a table of cascades the fit is never below
// nearest rounding, every value standard, and the same options give the
// same set.
TEST(StandardFit, CascadesNeverWorseThanNearestRounding) {
    using namespace testing;
    const std::vector<Requirements> schemes{scheme(A, C, LP, -1, -40, {1e3, 2e3, 0, 0}),
                                            scheme(A, Approximation::Elliptic, HP, -0.5, -50, {1e3, 1.5e3, 0, 0}),
                                            scheme(A, B, BP, -3, -30, {600, 900, 1100, 1650})};
    for (const Requirements& requirements : schemes) {
        const OrderEstimate estimate = estimateOrder(requirements);
        const ActiveCascade cascade = designCascade(requirements, estimate, estimate.order, {});
        FitOptions options;
        const StandardFit<ActiveCascade> fit = fitToSeries(cascade, requirements, options);
        const SchemeCheck nearest = checkScheme(roundToSeries(cascade, Series::E24), requirements);
        EXPECT_NEAR(fit.nearestMarginDb, marginOf(nearest), 1e-12);
        EXPECT_GE(fit.marginDb, fit.nearestMarginDb);
        for (const double value : partValues(fit.fitted)) EXPECT_TRUE(isInSeries(value, Series::E24)) << value;
        options.threads = 1;
        EXPECT_EQ(partValues(fitToSeries(cascade, requirements, options).fitted), partValues(fit.fitted));
        if (&requirements != &schemes.front()) continue;
        EXPECT_FALSE(nearest.passes);
        EXPECT_TRUE(fit.check.passes);
        EXPECT_TRUE(denseCheck(LossyCascade{fit.fitted, {}}, requirements).passes);
    }
}

// A 20th-order cascade of 70 parts has 3..5 candidates each: the count
// saturates, its log10 does not, and the words say it.
TEST(StandardFit, CountsAstronomicalCombinationsWithoutOverflow) {
    using namespace testing;
    const Requirements requirements = scheme(A, C, LP, -1, -40, {1e3, 1.2e3, 0, 0});
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), 20, {});
    FitOptions options;
    options.series = {Series::E96, Series::E96, Series::E96};
    options.restarts = 0;
    const StandardFit<ActiveCascade> fit = fitToSeries(cascade, requirements, options);
    const std::size_t parts = partValues(cascade).size();
    EXPECT_EQ(fit.combinations, SIZE_MAX);
    EXPECT_GE(fit.combinationsLog10, static_cast<double>(parts) * std::log10(3.0));
    EXPECT_LE(fit.combinationsLog10, static_cast<double>(parts) * std::log10(5.0));
    const struct {
        std::size_t count;
        double log10;
        const char* words;
    } words[]{{625, std::log10(625.0), "625"},
              {SIZE_MAX, 43.556, "about 3.6e43 (astronomically many)"},
              {SIZE_MAX, 12.99999, "about 1.0e13 (astronomically many)"}};
    for (const auto& w : words) EXPECT_EQ(combinationsInWords(w.count, w.log10), w.words);
}

// A 17-part cascade (the 8th-order Butterworth low-pass with 1 MHz
// op-amps) fits within 2 s of one core (its thread's CPU time), complete,
// and never below nearest rounding.
TEST(StandardFit, SeventeenPartCascadeFitsWithinTwoSecondsOfOneCore) {
    using namespace testing;
    const Requirements requirements = scheme(A, B, LP, -0.5, -60, {1e3, 1.3e3, 0, 0});
    CascadeOptions design;
    design.gbwHz = 1e6;
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), 8, design);
    ASSERT_EQ(partValues(cascade).size(), 17u);
    FitOptions options;
    options.series = {Series::E96, Series::E96, Series::E96};
    options.threads = 1;
    timespec before{}, after{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
    const StandardFit<ActiveCascade> fit = fitToSeries(cascade, requirements, options);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
    const double seconds = static_cast<double>(after.tv_sec - before.tv_sec) + 1e-9 * static_cast<double>(after.tv_nsec - before.tv_nsec);
    EXPECT_LT(seconds, 2.0);
    EXPECT_EQ(fit.end, FitEnd::Complete);
    EXPECT_EQ(fit.done, fit.total);
    EXPECT_GE(fit.marginDb, fit.nearestMarginDb);
}

// Stopped after its first start (a Ctrl-C, or a budget of no time): the
// set found so far, whole, checked, and not below nearest rounding.
TEST(StandardFit, StoppedFitKeepsTheBestSetSoFar) {
    using namespace testing;
    const Requirements requirements = scheme(A, C, LP, -1, -40, {1e3, 1.2e3, 0, 0});
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), 12, {});
    FitOptions options;
    options.series = {Series::E96, Series::E96, Series::E96};
    options.threads = 1;
    std::atomic<bool> interrupted{false};
    options.interrupted = &interrupted;
    options.progress = [&](std::size_t, std::size_t) { interrupted = true; };
    const StandardFit<ActiveCascade> stopped = fitToSeries(cascade, requirements, options);
    EXPECT_EQ(stopped.end, FitEnd::Interrupted);
    EXPECT_EQ(stopped.done, 1u);
    EXPECT_GE(stopped.marginDb, stopped.nearestMarginDb);
    EXPECT_EQ(partValues(stopped.fitted).size(), partValues(cascade).size());
    EXPECT_EQ(marginOf(checkScheme(stopped.fitted, requirements)), stopped.marginDb);

    options.interrupted = nullptr;
    options.progress = nullptr;
    options.budgetSeconds = 1e-9;
    const StandardFit<ActiveCascade> budget = fitToSeries(cascade, requirements, options);
    EXPECT_EQ(budget.end, FitEnd::Budget);
    EXPECT_GE(budget.marginDb, budget.nearestMarginDb);
}

}  // namespace
}  // namespace varnel::filter
