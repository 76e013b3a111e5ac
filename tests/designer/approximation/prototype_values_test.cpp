/*
 * Checks the ladder prototype values g[k] that ChebyshevPrototype and ButterworthPrototype write
 * into a DesignState's g array, given only its order and pass-band attenuation. Each case builds a
 * fresh state with PrototypeState, runs one prototype and compares g[1] onward against
 * four-decimal tables, closed-form values, symmetry, and sentinel places that must stay untouched.
 * The attenuation is stored as a power ratio, so the decibel entries are converted first.
 */
#include "designer/approximation/prototype_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "designer/approximation/hyperbolic.h"

namespace varnel {
namespace {

// Decibels to a power ratio: 0.5 dB gives about 1.122, 3 dB about 1.995.
Real PowerRatio(Real passDb) { return std::pow(10.0, passDb / 10); }

DesignState PrototypeState(int order, Real passDb) {
    DesignState state;
    state.order = order;
    state.passAttenuation = PowerRatio(passDb);
    return state;
}

// A Chebyshev list also carries the load value g[n+1]; a Butterworth list stops at g[n].
struct PrototypeCase {
    Approximation approximation;
    Real passDb;
    std::vector<Real> g;  // g[1] .. (g[n+1] for Chebyshev)
};

class PrototypeTables : public ::testing::TestWithParam<PrototypeCase> {};

TEST_P(PrototypeTables, MatchTheClassicalTables) {
    const PrototypeCase& c = GetParam();
    // The order comes from the list length: the Chebyshev list {1.5963, 1.0967, 1.5963, 1} has
    // four values, so n = 3; the Butterworth {1, 2, 1} gives n = 3.
    const int n = c.approximation == 'C' ? static_cast<int>(c.g.size()) - 1
                                         : static_cast<int>(c.g.size());
    DesignState state = PrototypeState(n, c.passDb);
    if (c.approximation == 'C') {
        ChebyshevPrototype(state);
    } else {
        ButterworthPrototype(state);
    }
    for (std::size_t i = 0; i < c.g.size(); ++i) {
        // The list is compared from g[1], leaving g[0] out; 5e-5 is half the last place of the
        // four-decimal tables.
        EXPECT_NEAR(state.g[i + 1], c.g[i], 5e-5) << "g[" << i + 1 << "]";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Values, PrototypeTables,
    ::testing::Values(PrototypeCase{'C', 0.5, {1.5963, 1.0967, 1.5963, 1}},
                      PrototypeCase{'C', 1, {1.8219, 0.6850, 2.6597}},
                      PrototypeCase{'C', 1, {2.1349, 1.0911, 3.0009, 1.0911, 2.1349, 1}},
                      PrototypeCase{'B', 3, {1, 2, 1}},
                      PrototypeCase{'B', 1, {0.6180, 1.6180, 2, 1.6180, 0.6180}}),
    [](const ::testing::TestParamInfo<PrototypeCase>& info) {
        return std::string(info.param.approximation == 'C' ? "Chebyshev_" : "Butterworth_") +
               std::to_string(info.index);
    });

TEST(ChebyshevPrototype, OrderOneIsASingleElementOverTheHalfBeta) {
    DesignState state = PrototypeState(1, 1);
    ChebyshevPrototype(state);
    // The closed form for order 1: with t = ln(ratio)/4 and beta = ln(coth t), g1 = 2 /
    // sinh(beta/2), and the load stays 1.
    const Real t = std::log(state.passAttenuation) / 4;
    const Real beta = std::log(std::cosh(t) / std::sinh(t));
    EXPECT_NEAR(state.g[1], 2 / hyperbolicSine(beta / 2), 1e-12);
    EXPECT_DOUBLE_EQ(state.g[2], 1);
}

TEST(ChebyshevPrototype, OddOrdersAreSymmetricAndEvenOrdersRaiseTheLoad) {
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        DesignState state = PrototypeState(n, 0.25);
        ChebyshevPrototype(state);
        for (int k = 1; k <= n; ++k) {
            EXPECT_GT(state.g[k], 0);
        }
        if (n % 2 == 1) {
            for (int k = 1; k <= n; ++k) {
                EXPECT_NEAR(state.g[k], state.g[n + 1 - k], 1e-9);
            }
            EXPECT_DOUBLE_EQ(state.g[n + 1], 1);
        } else {
            EXPECT_GT(state.g[n + 1], 1);
        }
    }
}

// Order 10 fills g[1] to g[11]; the sentinels in g[0] and g[12] show nothing is written outside.
TEST(ChebyshevPrototype, LargestPassiveOrderStaysWithinItsElevenPlaces) {
    DesignState state = PrototypeState(10, 1);
    state.g[0] = -1;
    state.g[12] = -2;
    ChebyshevPrototype(state);
    EXPECT_GT(state.g[11], 1);
    EXPECT_EQ(state.g[0], -1);
    EXPECT_EQ(state.g[12], -2);
}

TEST(ButterworthPrototype, OrderOneIsTwoAndTheLoadPlaceIsLeftAlone) {
    DesignState state = PrototypeState(1, 1);
    state.g[2] = 7;
    ButterworthPrototype(state);
    EXPECT_DOUBLE_EQ(state.g[1], 2);
    EXPECT_EQ(state.g[2], 7);
}

// Order 0, a negative order and one past kLargestPrototypeOrder each leave all of g at the 3 it
// was filled with, for both prototypes.
TEST(Prototypes, OrdersWithoutAPrototypeLeaveTheValuesAlone) {
    for (const int n : {0, -1, kLargestPrototypeOrder + 1}) {
        DesignState state = PrototypeState(n, 1);
        state.g.fill(3);
        ChebyshevPrototype(state);
        ButterworthPrototype(state);
        for (const Real value : state.g) {
            EXPECT_EQ(value, 3);
        }
    }
}

}  // namespace
}  // namespace varnel
