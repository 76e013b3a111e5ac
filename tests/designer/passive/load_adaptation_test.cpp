/*
 * Checks DeriveLoadAndAdapt, which runs after a prototype and sets the load impedance from the
 * source impedance and the terminating value g[order+1]. For Butterworth it also rescales the g
 * values to the entered pass-band attenuation. ReportsOutputImpedance is checked too.
 * PrototypeState runs only the prototype, so each test can compare the state before and after
 * adaptation.
 */
#include "designer/passive/load_adaptation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "designer/approximation/prototype_values.h"

namespace varnel {
namespace {

// Converts dB to a power ratio, so 1 dB gives 10^0.1 ≈ 1.259, and fixes the source impedance at 50
// Ω.
DesignState PrototypeState(Approximation approximation, int order, Real passDb, char configuration) {
    DesignState state;
    state.approximation = approximation;
    state.order = order;
    state.passAttenuation = std::pow(10.0, passDb / 10);
    state.passive.sourceImpedance = 50;
    state.passive.configuration = configuration;
    if (approximation == 'C') {
        ChebyshevPrototype(state);
    } else {
        ButterworthPrototype(state);
    }
    return state;
}

// Even-order Chebyshev has a terminating value other than 1. The load is 50·g[n+1] in T and
// 50/g[n+1] in Pi, so it never equals 50.
TEST(DeriveLoadAndAdapt, ChebyshevLoadFollowsTheTerminatingValue) {
    const struct {
        int order;
        char configuration;
        bool loadIsSourceTimesTermination;
    } cases[] = {{2, 'T', true}, {2, 'P', false}, {4, 'T', true}, {6, 'P', false}};
    for (const auto& c : cases) {
        DesignState state = PrototypeState('C', c.order, 1, c.configuration);
        const Real termination = state.g[c.order + 1];
        DeriveLoadAndAdapt(state);
        const Real expected = c.loadIsSourceTimesTermination ? 50 * termination : 50 / termination;
        EXPECT_NEAR(state.passive.loadImpedance, expected, 1e-12) << c.order << c.configuration;
        EXPECT_NE(state.passive.loadImpedance, 50);
    }
}

// Odd-order Chebyshev keeps the load at 50 Ω and leaves every g value unchanged.
TEST(DeriveLoadAndAdapt, ChebyshevOfOddOrderKeepsTheSourceImpedanceAndTheValues) {
    for (const char configuration : {'T', 'P'}) {
        DesignState state = PrototypeState('C', 5, 1, configuration);
        const RealArray prototype = state.g;
        DeriveLoadAndAdapt(state);
        EXPECT_NEAR(state.passive.loadImpedance, 50, 1e-12);
        EXPECT_EQ(state.g, prototype);
    }
}

// At 3 dB, ε = √(10^0.3 − 1) ≈ 0.99763 and its cube root is ≈ 0.9992088, which scales the 1, 2, 1
// prototype. g[4] lies beyond the order and stays 9. The load stays 50 Ω.
TEST(DeriveLoadAndAdapt, ButterworthValuesAreScaledToTheEnteredPassBand) {
    DesignState state = PrototypeState('B', 3, 3, 'T');
    state.g[4] = 9;
    DeriveLoadAndAdapt(state);
    EXPECT_NEAR(state.g[1], 0.9992088, 1e-7);
    EXPECT_NEAR(state.g[2], 1.9984176, 1e-7);
    EXPECT_NEAR(state.g[3], 0.9992088, 1e-7);
    EXPECT_EQ(state.g[4], 9);
    EXPECT_DOUBLE_EQ(state.passive.loadImpedance, 50);
}

// For order 4, g1 = 2·sin(π/8)·factor with factor = ε^(1/4). Recovering ε from g1 and computing
// 10·log10(1 + ε²) must give back the entered attenuation.
TEST(DeriveLoadAndAdapt, ButterworthScalingGivesThePassBandAttenuationAtTheEdge) {
    for (const Real passDb : {0.1, 1.0, 6.0}) {
        DesignState state = PrototypeState('B', 4, passDb, 'P');
        DeriveLoadAndAdapt(state);
        const Real factor = state.g[1] / (2 * std::sin(std::numbers::pi / 8));
        const Real epsilon = std::pow(factor, 4);
        EXPECT_NEAR(10 * std::log10(1 + epsilon * epsilon), passDb, 1e-9);
    }
}

// True for Chebyshev in every case shown and for even Butterworth orders; false for odd
// Butterworth orders, including 1.
TEST(ReportsOutputImpedance, ForChebyshevAndForEvenButterworthOrders) {
    const struct {
        Approximation approximation;
        int order;
        bool reported;
    } cases[] = {{'C', 3, true}, {'C', 4, true}, {'B', 4, true}, {'B', 3, false}, {'B', 1, false}};
    for (const auto& c : cases) {
        DesignState state;
        state.approximation = c.approximation;
        state.order = c.order;
        EXPECT_EQ(ReportsOutputImpedance(state), c.reported) << c.approximation << c.order;
    }
}

}  // namespace
}  // namespace varnel
