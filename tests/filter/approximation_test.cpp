// Order estimation and prototype values against the closed forms and the
// classical tables.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "varnel/filter/design.h"
#include "varnel/filter/approximation/hyperbolic.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

// The tolerances grow with cosh(x) because sinh and cosh grow exponentially, so at x = -20 (cosh
// near 2.4e8) the check is relative rather than absolute; the inverse sine uses 1 + |x| so it
// stays absolute near zero.
TEST(HyperbolicHelpers, AgreeWithTheLibraryFunctionsOverAWideRange) {
    for (const double x : {-20.0, -3.0, -0.5, 0.0, 1e-3, 0.7, 2.0, 15.0}) {
        SCOPED_TRACE(x);
        EXPECT_NEAR(hyperbolicSine(x), std::sinh(x), 1e-12 * std::cosh(x));
        EXPECT_NEAR(hyperbolicCosine(x), std::cosh(x), 1e-12 * std::cosh(x));
        EXPECT_NEAR(inverseHyperbolicSine(x), std::asinh(x), 1e-12 * (1 + std::fabs(x)));
    }
    // 3 squared plus -4 squared gives 9 + 16 = 25, so the sign of an argument must not matter.
    EXPECT_DOUBLE_EQ(sumOfSquares(3, -4), 25);
    // A 1 dB figure gives the power ratio 10^(1/10), about 1.258925, and the next check requires
    // the same ratio for -1 and +1, so the sign of the decibel value is ignored.
    EXPECT_NEAR(powerRatio(-1), 1.258925, 1e-6);
    EXPECT_EQ(powerRatio(-1), powerRatio(1));
}

// One order-estimation case: realOrder is the unrounded order from the formula, and order is the
// integer the estimate must settle on.
struct OrderCase {
    const char* name;
    Requirements requirements;
    double realOrder;
    int order;
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class WorkedOrders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WorkedOrders, GiveTheRealOrderAndTheRoundedUpOrder) {
    const OrderCase& c = GetParam();
    const OrderEstimate estimate = estimateOrder(c.requirements);
    EXPECT_EQ(estimate.order, c.order);
    // The expected real orders are given to three or four decimals, hence the 5e-4 tolerance.
    EXPECT_NEAR(estimate.realOrder, c.realOrder, 5e-4);
}

// Chebyshev low-pass: the ratio (10^4 - 1) / (10^0.1 - 1) is about 38617.3, and
// acosh(sqrt(38617.3)) / acosh(2) = 5.974 / 1.317 = 4.536, giving 5. Butterworth: ln(38617.3) / (2
// ln 2) = 7.618, giving 8. The same 0.238 gives 2 for the active scheme but 1 for the passive one.
// A real order of exactly 2.0 gives 3, so the integer order is the whole part plus one rather than
// a plain ceiling.
INSTANTIATE_TEST_SUITE_P(
    Schemes, WorkedOrders,
    ::testing::Values(
        OrderCase{"ChebyshevLowPass", scheme(P, C, Response::LowPass, -1, -40, {1e3, 2e3}), 4.536, 5},
        OrderCase{"ButterworthLowPass", scheme(P, B, Response::LowPass, -1, -40, {1e3, 2e3}), 7.618, 8},
        OrderCase{"ActiveButterworthRaisedToTwo", scheme(A, B, Response::LowPass, -3, -6, {1, 10}), 0.238, 2},
        OrderCase{"PassiveKeepsOrderOne", scheme(P, B, Response::LowPass, -3, -6, {1, 10}), 0.238, 1},
        OrderCase{"ChebyshevBandPass", scheme(P, C, Response::BandPass, -1, -40, {1e3, 2e3, 3e3, 5e3}), 2.972, 3},
        // A small attenuation ratio: arcosh(sqrt((10^0.6 - 1) / (10^0.3 - 1))) / arcosh(1.2).
        OrderCase{"ChebyshevSmallAttenuationRatio", scheme(P, C, Response::LowPass, -3, -6, {1e3, 1.2e3}), 1.8402, 2},
        // r exactly 2: (10^1.2285080729486285 - 1) / (10^0.3 - 1) = 2^4.
        OrderCase{"ButterworthExactlyIntegerOrderGoesOneUp",
                  scheme(P, B, Response::LowPass, -3, -12.285080729486285, {1, 2}), 2.0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EstimateOrder, ExactlyIntegerRealOrderIsTwoToTheLastDigit) {
    // The guard for the "k + 1" rule: the scheme above really lands on 2.
    const OrderEstimate estimate = estimateOrder(scheme(P, B, Response::LowPass, -3, -12.285080729486285, {1, 2}));
    // Exact equality proves that the case above reaches the integer branch, not a value just below
    // or above 2.
    EXPECT_EQ(estimate.realOrder, 2.0);
}

// 1 dB becomes 10^0.1 = 1.258925 and 40 dB becomes 10^4; (10000 - 1) / 0.258925 is about 38617.3,
// and the selectivity is 2e3 / 1e3 = 2.
TEST(EstimateOrder, LowPassDerivesSelectivityEdgeAndPowerRatios) {
    const OrderEstimate estimate = estimateOrder(scheme(P, C, Response::LowPass, -1, -40, {1e3, 2e3}));
    EXPECT_DOUBLE_EQ(estimate.selectivity, 2);
    EXPECT_DOUBLE_EQ(estimate.lowPassEdgeHz, 1e3);
    EXPECT_NEAR(estimate.passPowerRatio, 1.258925, 1e-6);
    EXPECT_NEAR(estimate.stopPowerRatio, 10000, 1e-5);
    EXPECT_NEAR((estimate.stopPowerRatio - 1) / (estimate.passPowerRatio - 1), 38617.3, 0.05);
}

// For a high-pass, the pass edge is the upper frequency 2e3, so the selectivity is still 2e3 / 1e3
// = 2 and the order matches the Chebyshev low-pass case (4.536, giving 5).
TEST(EstimateOrder, HighPassTakesTheSecondEdgeAsPassBandEdge) {
    const OrderEstimate estimate = estimateOrder(scheme(A, C, Response::HighPass, -1, -40, {1e3, 2e3}));
    EXPECT_EQ(estimate.order, 5);
    EXPECT_DOUBLE_EQ(estimate.lowPassEdgeHz, 2e3);
    EXPECT_DOUBLE_EQ(estimate.selectivity, 2);
}

// One band case: the four edges as entered, the edges expected after the symmetry step, and the
// values derived from them.
struct SymmetryCase {
    const char* name;
    Response response;
    std::array<double, 4> entered;
    std::array<double, 4> moved;
    double lowPassEdge, centreSquared, bandwidth, selectivity;
};

void PrintTo(const SymmetryCase& c, std::ostream* out) { *out << c.name; }

class GeometricSymmetry : public ::testing::TestWithParam<SymmetryCase> {};

// Only one outer edge moves, toward the centre, so that f1 f4 = f2 f3.
TEST_P(GeometricSymmetry, MovesOneOuterEdgeAndDerivesTheBand) {
    const SymmetryCase& c = GetParam();
    const OrderEstimate estimate = estimateOrder(scheme(P, C, c.response, -1, -40, c.entered));
    // Each edge is compared with a relative tolerance of 1e-12, and a failure is labelled f1 to
    // f4.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(estimate.edgeHz[k], c.moved[k], 1e-12 * c.moved[k]) << "f" << k + 1;
    EXPECT_NEAR(estimate.lowPassEdgeHz, c.lowPassEdge, 1e-12 * c.lowPassEdge);
    EXPECT_NEAR(estimate.centreHzSquared, c.centreSquared, 1e-12 * c.centreSquared);
    EXPECT_NEAR(estimate.bandwidthHz, c.bandwidth, 1e-12 * c.bandwidth);
    EXPECT_NEAR(estimate.selectivity, c.selectivity, 1e-12);
}

// For {1, 2, 3, 5}, f2 f3 = 6 but f1 f4 = 5, so f1 rises to 6 / 5 = 1.2; the selectivity is (5 -
// 1.2) / (3 - 2) = 3.8. For {1, 2, 3, 8}, f1 f4 = 8 is above 6, so f4 falls to 6 and the
// selectivity is 5. For band-reject the bandwidth is the outer span, 3.8.
INSTANTIATE_TEST_SUITE_P(
    Bands, GeometricSymmetry,
    ::testing::Values(
        SymmetryCase{"BandPassLowerEdgeUp", Response::BandPass, {1, 2, 3, 5}, {1.2, 2, 3, 5}, 1.2, 6, 1, 3.8},
        SymmetryCase{"BandRejectLowerEdgeUp", Response::BandReject, {1, 2, 3, 5}, {1.2, 2, 3, 5}, 1.2, 6, 3.8, 3.8},
        SymmetryCase{"BandPassUpperEdgeDown", Response::BandPass, {1, 2, 3, 8}, {1, 2, 3, 6}, 6, 6, 1, 5},
        SymmetryCase{"SymmetricEdgesStay", Response::BandPass, {1, 2, 3, 6}, {1, 2, 3, 6}, 6, 6, 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

// For each scheme, a copy that differs only in its approximation must need at least as high an
// order with Butterworth as with Chebyshev.
TEST(EstimateOrder, ChebyshevNeverNeedsMoreThanButterworth) {
    const Requirements schemes[] = {
        scheme(P, C, Response::LowPass, -0.1, -20, {1, 1.5}),
        scheme(P, C, Response::LowPass, -3, -60, {10, 13}),
        scheme(P, C, Response::HighPass, -0.5, -45, {2, 5}),
        scheme(P, C, Response::BandPass, -2, -30, {100, 200, 300, 900}),
        scheme(P, C, Response::BandReject, -1, -50, {1, 3, 4, 9}),
        scheme(A, C, Response::LowPass, -0.01, -80, {1, 1.1}),
    };
    for (const Requirements& chebyshev : schemes) {
        Requirements butterworth = chebyshev;
        butterworth.approximation = B;
        // The second edge is streamed only to identify which scheme failed.
        EXPECT_LE(estimateOrder(chebyshev).order, estimateOrder(butterworth).order) << chebyshev.edgeHz[1];
    }
}

TEST(EstimateOrder, EdgesThatAlmostCoincideGiveTheLargestOrderInsteadOfOverflowing) {
    // nextafter puts the stop edge one ulp above 1, so the selectivity's logarithm is about
    // 2.2e-16 and the raw order is enormous; the estimate must clamp it to kLargestEstimatedOrder.
    const auto requirements = scheme(P, B, Response::LowPass, -1, -40, {1, std::nextafter(1.0, 2.0)});
    EXPECT_EQ(estimateOrder(requirements).order, kLargestEstimatedOrder);
}

struct PrototypeCase {
    const char* name;
    Approximation approximation;
    double passDb;
    std::vector<double> g;  // g[1] .. g[n+1]
};

void PrintTo(const PrototypeCase& c, std::ostream* out) { *out << c.name; }

class PrototypeTables : public ::testing::TestWithParam<PrototypeCase> {};

TEST_P(PrototypeTables, MatchTheClassicalTables) {
    const PrototypeCase& c = GetParam();
    // g holds g[1] to g[n+1], one more entry than the order, so n is its size minus one.
    const int n = static_cast<int>(c.g.size()) - 1;
    const Prototype prototype = computePrototype(c.approximation, n, c.passDb);
    ASSERT_EQ(prototype.order(), n);
    // g[0] is the source-side normalisation and is always 1.
    EXPECT_EQ(prototype.g[0], 1);
    // The table starts at g[1], hence the i - 1 index; the tables have four decimals, hence 5e-5.
    for (int i = 1; i <= n + 1; ++i) EXPECT_NEAR(prototype.g[i], c.g[i - 1], 5e-5) << "g[" << i << "]";
}

// Odd Chebyshev rows are mirror-symmetric and end in a load of 1, while the even row ends above 1
// (2.6597). Butterworth rows match 2 sin((2k - 1) pi / 2n) whatever pass loss is given, for
// example 2 sin(pi / 10) = 0.6180 for n = 5.
INSTANTIATE_TEST_SUITE_P(
    Values, PrototypeTables,
    ::testing::Values(PrototypeCase{"Chebyshev05dBOrder3", C, -0.5, {1.5963, 1.0967, 1.5963, 1}},
                      PrototypeCase{"Chebyshev1dBOrder2", C, -1, {1.8219, 0.6850, 2.6597}},
                      PrototypeCase{"Chebyshev1dBOrder5", C, -1, {2.1349, 1.0911, 3.0009, 1.0911, 2.1349, 1}},
                      PrototypeCase{"ButterworthOrder1", B, -1, {2, 1}},
                      PrototypeCase{"ButterworthOrder3", B, -3, {1, 2, 1, 1}},
                      PrototypeCase{"ButterworthOrder5", B, -1, {0.6180, 1.6180, 2, 1.6180, 0.6180, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChebyshevPrototype, OrderOneIsASingleElementOverTheHalfBeta) {
    const Prototype prototype = computePrototype(C, 1, -1);
    // t is Ap ln 10 / 40, that is Ap / 17.37 with Ap = 1 dB; beta = ln(coth t), and for n = 1, g1
    // = 2 sin(pi / 2) / sinh(beta / 2).
    const double t = std::log(std::pow(10.0, 0.1)) / 4;
    const double beta = std::log(std::cosh(t) / std::sinh(t));
    EXPECT_NEAR(prototype.g[1], 2 / std::sinh(beta / 2), 1e-9);
    EXPECT_DOUBLE_EQ(prototype.g[2], 1);
}

// At 0.25 dB, for orders 1 to 10, every element must be positive; odd orders must mirror g[k] with
// g[n + 1 - k] and keep a unit load, and even orders must put the load above 1.
TEST(ChebyshevPrototype, OddOrdersAreSymmetricAndEvenOrdersRaiseTheLoad) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const Prototype prototype = computePrototype(C, n, -0.25);
        for (int k = 1; k <= n; ++k) EXPECT_GT(prototype.g[k], 0);
        if (n % 2 == 1) {
            for (int k = 1; k <= n; ++k) EXPECT_NEAR(prototype.g[k], prototype.g[n + 1 - k], 1e-9);
            EXPECT_DOUBLE_EQ(prototype.g[n + 1], 1);
        } else {
            EXPECT_GT(prototype.g[n + 1], 1);
        }
    }
}

// Orders of zero and below are rejected with invalid_argument before any prototype is computed.
TEST(Prototype, NeedsAnOrderOfAtLeastOne) {
    EXPECT_THROW(computePrototype(C, 0, -1), std::invalid_argument);
    EXPECT_THROW(computePrototype(B, -2, -1), std::invalid_argument);
}

}  // namespace
}  // namespace varnel::filter
