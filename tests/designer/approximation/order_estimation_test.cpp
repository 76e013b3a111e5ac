/*
 * Checks EstimateOrder, which reads a tolerance scheme from a DesignState and writes derived
 * values back into it. These are selectivity, edgeFrequency and the attenuations converted from dB
 * to power ratios, plus, for band-pass and band-reject, edges moved to geometric symmetry together
 * with centreFrequencySquared and bandwidth. Worked schemes pin both the rounded order and the
 * real order from RealOrder. Further cases pin edge handling, Chebyshev against Butterworth, and
 * the cap when the edges almost coincide.
 */
#include "designer/approximation/order_estimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace varnel {
namespace {

struct Scheme {
    FilterKind kind;
    Approximation approximation;
    ResponseType response;
    Real passDb;  // positive magnitudes, as the main loop leaves them
    Real stopDb;
    Real f1, f2, f3, f4;
};

DesignState StateFor(const Scheme& scheme) {
    DesignState state;
    state.filterKind = scheme.kind;
    state.approximation = scheme.approximation;
    state.responseType = scheme.response;
    state.passAttenuation = scheme.passDb;
    state.stopAttenuation = scheme.stopDb;
    state.f1 = scheme.f1;
    state.f2 = scheme.f2;
    state.f3 = scheme.f3;
    state.f4 = scheme.f4;
    return state;
}

Real RealOrderOf(const DesignState& state) {
    // Uses the attenuations as power ratios, so it is meaningful only on a state that
    // EstimateOrder has already converted.
    const Real ratio = (state.stopAttenuation - 1) / (state.passAttenuation - 1);
    return RealOrder(state.approximation, ratio, state.selectivity);
}

struct OrderCase {
    const char* name;
    Scheme scheme;
    Real realOrder;
    int order;
};

class WorkedOrders : public ::testing::TestWithParam<OrderCase> {};

TEST_P(WorkedOrders, GiveTheRealOrderAndTheRoundedUpOrder) {
    const OrderCase& c = GetParam();
    DesignState state = StateFor(c.scheme);
    // EstimateOrder runs in this expectation first, converting the state that RealOrderOf reads on
    // the next line.
    EXPECT_EQ(EstimateOrder(state), c.order);
    EXPECT_NEAR(RealOrderOf(state), c.realOrder, 5e-4);
}

// In the two order-one rows a real order of 0.238 rounds up to 1. The active kind raises it to 2,
// while the passive kind keeps 1.
INSTANTIATE_TEST_SUITE_P(
    Schemes, WorkedOrders,
    ::testing::Values(
        OrderCase{"ChebyshevLowPass", {'P', 'C', 'D', 1, 40, 1, 2, 0, 0}, 4.536, 5},
        OrderCase{"ButterworthLowPass", {'P', 'B', 'D', 1, 40, 1, 2, 0, 0}, 7.618, 8},
        OrderCase{"ActiveButterworthRaisedToTwo", {'A', 'B', 'D', 3, 6, 1, 10, 0, 0}, 0.238, 2},
        OrderCase{"PassiveKeepsOrderOne", {'P', 'B', 'D', 3, 6, 1, 10, 0, 0}, 0.238, 1},
        OrderCase{"ChebyshevBandPass", {'P', 'C', 'P', 1, 40, 1, 2, 3, 5}, 2.972, 3}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST(EstimateOrder, LowPassDerivesSelectivityAndEdgeAndPowerRatios) {
    DesignState state = StateFor({'P', 'C', 'D', 1, 40, 1, 2, 0, 0});
    EstimateOrder(state);
    // Low-pass selectivity is f2/f1 = 2 and the edge is f1. 1 dB becomes 10^0.1 ≈ 1.258925 and 40
    // dB becomes 10^4, giving (10000 − 1)/0.258925 ≈ 38617.3.
    EXPECT_DOUBLE_EQ(state.selectivity, 2);
    EXPECT_DOUBLE_EQ(state.edgeFrequency, 1);
    EXPECT_NEAR(state.passAttenuation, 1.258925, 1e-6);
    EXPECT_NEAR(state.stopAttenuation, 10000, 1e-5);
    EXPECT_NEAR((state.stopAttenuation - 1) / (state.passAttenuation - 1), 38617.3, 0.05);
}

TEST(EstimateOrder, HighPassTakesTheSecondEdgeAsPassBandEdge) {
    DesignState state = StateFor({'A', 'C', 'H', 1, 40, 1, 2, 0, 0});
    EXPECT_EQ(EstimateOrder(state), 5);
    // For high-pass the edge is f2 = 2, while the selectivity is still f2/f1 = 2.
    EXPECT_DOUBLE_EQ(state.edgeFrequency, 2);
    EXPECT_DOUBLE_EQ(state.selectivity, 2);
}

TEST(EstimateOrder, BandPassMovesTheLowerOuterEdgeUpToSymmetry) {
    DesignState state = StateFor({'P', 'C', 'P', 1, 40, 1, 2, 3, 5});
    EstimateOrder(state);
    // f2·f3 = 6 is the centre squared, so f1 moves up to 6/f4 = 1.2. The bandwidth is f3 − f2 = 1
    // and the selectivity (f4 − f1)/(f3 − f2) = 3.8.
    EXPECT_DOUBLE_EQ(state.f1, 1.2);
    EXPECT_DOUBLE_EQ(state.f4, 5);
    EXPECT_DOUBLE_EQ(state.edgeFrequency, 1.2);
    EXPECT_DOUBLE_EQ(state.centreFrequencySquared, 6);
    EXPECT_DOUBLE_EQ(state.bandwidth, 1);
    EXPECT_NEAR(state.selectivity, 3.8, 1e-12);
}

TEST(EstimateOrder, BandRejectMovesTheEdgeAndUsesTheOuterBandwidth) {
    DesignState state = StateFor({'P', 'C', 'Z', 1, 40, 1, 2, 3, 5});
    EstimateOrder(state);
    EXPECT_DOUBLE_EQ(state.f1, 1.2);
    // Band-reject takes the outer width f4 − f1 = 3.8 as the bandwidth, and the selectivity again
    // comes out at 3.8.
    EXPECT_DOUBLE_EQ(state.bandwidth, 3.8);
    EXPECT_NEAR(state.centreFrequencySquared, 6, 1e-12);
    EXPECT_NEAR(state.selectivity, 3.8, 1e-12);
}

TEST(EstimateOrder, UpperOuterEdgeMovesDownWhenItLiesTooFarOut) {
    DesignState state = StateFor({'P', 'B', 'P', 1, 40, 1, 2, 3, 8});
    // Here 6/f1 = 6 lies below f4 = 8, so f4 moves down to 6 and f1 stays at 1.
    EstimateOrder(state);
    EXPECT_DOUBLE_EQ(state.f1, 1);
    EXPECT_DOUBLE_EQ(state.f4, 6);
    EXPECT_DOUBLE_EQ(state.edgeFrequency, 6);
}

TEST(EstimateOrder, SymmetricEdgesStayWhereTheyAre) {
    DesignState state = StateFor({'P', 'C', 'P', 1, 40, 1, 2, 3, 6});
    EstimateOrder(state);
    // f1·f4 = 6 already equals f2·f3, so neither outer edge moves.
    EXPECT_DOUBLE_EQ(state.f1, 1);
    EXPECT_DOUBLE_EQ(state.f4, 6);
}

TEST(EstimateOrder, ChebyshevNeverNeedsMoreThanButterworth) {
    // The schemes cover low-pass, high-pass, band-pass, band-reject and one active low-pass.
    const Scheme schemes[] = {
        {'P', 'C', 'D', 0.1, 20, 1, 1.5, 0, 0}, {'P', 'C', 'D', 3, 60, 10, 13, 0, 0},
        {'P', 'C', 'H', 0.5, 45, 2, 5, 0, 0},   {'P', 'C', 'P', 2, 30, 100, 200, 300, 900},
        {'P', 'C', 'Z', 1, 50, 1, 3, 4, 9},     {'A', 'C', 'D', 0.01, 80, 1, 1.1, 0, 0},
    };
    for (const Scheme& scheme : schemes) {
        DesignState chebyshev = StateFor(scheme);
        Scheme butterworthScheme = scheme;
        butterworthScheme.approximation = 'B';
        DesignState butterworth = StateFor(butterworthScheme);
        EXPECT_LE(EstimateOrder(chebyshev), EstimateOrder(butterworth)) << scheme.f1 << " " << scheme.f2;
    }
}

TEST(EstimateOrder, EdgesThatAlmostCoincideGiveTheLargestOrderInsteadOfOverflowing) {
    // The next representable double above 1 leaves the selectivity barely above 1, and the
    // estimator must return kLargestEstimatedOrder.
    DesignState state = StateFor({'P', 'B', 'D', 1, 40, 1, std::nextafter(1.0, 2.0), 0, 0});
    EXPECT_EQ(EstimateOrder(state), kLargestEstimatedOrder);
}

}  // namespace
}  // namespace varnel
