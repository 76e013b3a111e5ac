// An order chosen below the scheme's keeps the pass-band loss and both edges
// and reaches the largest stop-band loss the degree equation allows:
// elliptic against scipy (the degree equation K(k) K'(k1) / (K'(k) K(k1)) = n
// solved for k1 with scipy.special.ellipk and brentq, As = 10 log10(1 +
// (10^(Ap/10) - 1) / k1^2); ellipord of that As gives back the order), and
// inverse Chebyshev against its closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/design.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

struct ChosenOrderCase {
    const char* name;
    Approximation approximation;
    int order;
    double passDb;
    double passEdgeHz, stopEdgeHz;
    double reachableStopDb;
};

double inverseChebyshevLimitDb(int order, double passDb, double selectivity) {
    const double c = std::cosh(order * std::acosh(selectivity));
    return 10 * std::log10(1 + (std::pow(10, -passDb / 10) - 1) * c * c);
}

TEST(ChosenOrderBelowTheEstimate, ReachesTheDegreeEquationsStopLossWithPassLossAndEdgesKept) {
    const std::vector<ChosenOrderCase> cases{
        {"elliptic 7, 10 MHz / 13 MHz, 0.1 dB", Approximation::Elliptic, 7, -0.1, 10e6, 13e6, 59.391045315},
        {"elliptic 5, 1 kHz / 1.2 kHz, 0.5 dB", Approximation::Elliptic, 5, -0.5, 1e3, 1.2e3, 35.489913128},
        {"inverse Chebyshev 5, 1 kHz / 1.5 kHz, 1 dB", Approximation::InverseChebyshev, 5, -1, 1e3, 1.5e3,
         inverseChebyshevLimitDb(5, -1, 1.5)},
        {"inverse Chebyshev 3, 1 kHz / 2 kHz, 0.5 dB", Approximation::InverseChebyshev, 3, -0.5, 1e3, 2e3,
         inverseChebyshevLimitDb(3, -0.5, 2)},
    };
    for (const ChosenOrderCase& c : cases) {
        DesignOptions options;
        options.order = c.order;
        const Design result = design(scheme(P, c.approximation, LP, c.passDb, -60, {c.passEdgeHz, c.stopEdgeHz}), options);
        ASSERT_TRUE(result.reachedStopLossDb.has_value()) << c.name;
        EXPECT_NEAR(*result.reachedStopLossDb, c.reachableStopDb, 0.01) << c.name;
        const SchemeCheck check = checkScheme(std::get<Ladder>(result.result), result.requirements);
        EXPECT_NEAR(check.leastStopAttenuationDb, c.reachableStopDb, 0.01) << c.name;
        EXPECT_LE(check.worstPassAttenuationDb, -c.passDb + 1e-6) << c.name;
    }
}

}  // namespace
}  // namespace varnel::filter

namespace varnel::filter {
namespace {

using namespace testing;

TEST(EstimatedOrderWithoutAPositiveLadder, GivesWayToTheLowestOrderThatHasOne) {
    const Requirements requirements = scheme(P, Approximation::InverseChebyshev, LP, -1, -40, {1e3, 1.5e3});
    const Design result = design(requirements);
    ASSERT_TRUE(result.orderRaisedFrom.has_value());
    EXPECT_EQ(*result.orderRaisedFrom, result.estimate.order);
    EXPECT_GT(result.order, result.estimate.order);
    const Ladder& ladder = std::get<Ladder>(result.result);
    EXPECT_TRUE(isRealisable(ladder));
    EXPECT_TRUE(checkScheme(ladder, requirements).passes);
    // Every order between has none.
    for (int order = result.estimate.order; order < result.order; ++order)
        EXPECT_THROW(design(requirements, DesignOptions{order, {}, {}}), std::runtime_error) << order;
}

}  // namespace
}  // namespace varnel::filter
