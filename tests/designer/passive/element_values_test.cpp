/*
 * Checks PassiveElementValues, which turns the normalised prototype values g of a DesignState into
 * a real inductor, capacitor or resonator pair for element i of a T or Pi ladder. Some states are
 * built by running the Butterworth prototype and then load adaptation. Others set g directly,
 * leaving out both steps. The tests cover low-pass, high-pass, band-pass and band-reject
 * responses, the arm each element sits in, and how the frequency unit scales the values.
 */
#include "designer/passive/element_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "designer/approximation/prototype_values.h"
#include "designer/passive/load_adaptation.h"

namespace varnel {
namespace {

// Butterworth low-pass, order 3, 50 ohm, 1 kHz, 3 dB at the edge.
DesignState WorkedExample(char configuration) {
    // 3 dB is entered as the power ratio 10^0.3, about 2. Adaptation must follow the prototype
    // because it rescales the g values the prototype produced.
    DesignState state;
    state.approximation = 'B';
    state.responseType = 'D';
    state.order = 3;
    state.passAttenuation = std::pow(10.0, 0.3);
    state.frequencyUnit = "kHz";
    state.edgeFrequency = 1;
    state.passive.sourceImpedance = 50;
    state.passive.configuration = configuration;
    ButterworthPrototype(state);
    DeriveLoadAndAdapt(state);
    return state;
}

struct Expected {
    char letter;
    Real value;
    bool series;
};

TEST(PassiveElementValues, WorkedButterworthLowPassInTAndPi) {
    // Per case, the letter, value and arm expected for elements 1 to 3. For example, 0.9992088
    // (the adapted g1) × 50 / (2π·1000) ≈ 7.951e-3 H.
    const struct {
        char configuration;
        Expected elements[3];
    } cases[] = {
        {'T', {{'L', 7.951451e-3, true}, {'C', 6.361161e-6, false}, {'L', 7.951451e-3, true}}},
        {'P', {{'C', 3.180580e-6, false}, {'L', 15.90290e-3, true}, {'C', 3.180580e-6, false}}},
    };
    for (const auto& c : cases) {
        const DesignState state = WorkedExample(c.configuration);
        for (int i = 1; i <= 3; ++i) {
            const PassiveElement element = PassiveElementValues(state, i);
            const Expected& expected = c.elements[i - 1];
            EXPECT_FALSE(element.isResonator);
            EXPECT_EQ(element.letter, expected.letter) << c.configuration << i;
            // Each value may differ from the expected one by a relative 5e-7, which the
            // seven-digit expected values allow.
            EXPECT_NEAR(element.value, expected.value, 5e-7 * expected.value) << c.configuration << i;
            EXPECT_EQ(element.inSeriesArm, expected.series) << c.configuration << i;
        }
    }
}

// Sets only two g values directly, with 600 Ω and 2 kHz. No prototype is run and the order stays
// unset, so only the element index drives the result.
DesignState SingleValueState(ResponseType response, char configuration, Real g1, Real g2) {
    DesignState state;
    state.responseType = response;
    state.frequencyUnit = "kHz";
    state.edgeFrequency = 2;
    state.passive.sourceImpedance = 600;
    state.passive.configuration = configuration;
    state.g[1] = g1;
    state.g[2] = g2;
    return state;
}

TEST(PassiveElementValues, OrderOneLowPassIsOneSeriesInductorOrOneShuntCapacitor) {
    // For order one, T gives a series L = g·R/ωc and Pi a shunt C = g/(R·ωc). With g = 2, R = 600
    // and ωc ≈ 12566 rad/s, that gives L ≈ 95.5 mH and C ≈ 0.265 µF.
    const Real omegaC = 2 * std::numbers::pi * 2000;
    const PassiveElement t = PassiveElementValues(SingleValueState('D', 'T', 2, 0), 1);
    EXPECT_EQ(t.letter, 'L');
    EXPECT_NEAR(t.value, 2 * 600 / omegaC, 1e-15);
    const PassiveElement pi = PassiveElementValues(SingleValueState('D', 'P', 2, 0), 1);
    EXPECT_EQ(pi.letter, 'C');
    EXPECT_NEAR(pi.value, 2 / (600 * omegaC), 1e-18);
}

// High-pass uses 1/g and swaps the kinds. In T, element 1 is a series C = 1/(R·ωc·g) and element 2
// a shunt L = R/(ωc·g).
TEST(PassiveElementValues, HighPassInvertsThePrototypeAndSwapsTheKinds) {
    const Real omegaC = 2 * std::numbers::pi * 2000;
    const DesignState t = SingleValueState('H', 'T', 1.5, 0.8);
    const PassiveElement c1 = PassiveElementValues(t, 1);
    EXPECT_EQ(c1.letter, 'C');
    EXPECT_TRUE(c1.inSeriesArm);
    EXPECT_NEAR(c1.value, (1.0 / 600) / omegaC / 1.5, 1e-18);
    const PassiveElement l2 = PassiveElementValues(t, 2);
    EXPECT_EQ(l2.letter, 'L');
    EXPECT_FALSE(l2.inSeriesArm);
    EXPECT_NEAR(l2.value, 600 / omegaC / 0.8, 1e-15);

    // Pi reverses the kinds, so element 1 is an inductor and element 2 is a series capacitor.
    const DesignState pi = SingleValueState('H', 'P', 1.5, 0.8);
    EXPECT_EQ(PassiveElementValues(pi, 1).letter, 'L');
    EXPECT_EQ(PassiveElementValues(pi, 2).letter, 'C');
    EXPECT_TRUE(PassiveElementValues(pi, 2).inSeriesArm);
}

// For band-pass and band-reject, every element is an LC pair whose product times
// centreFrequencySquared (in MHz², hence the (2π·10^6)² factor) equals 1, so each pair resonates
// at the same centre frequency. In T, odd-indexed elements sit in series arms; in Pi, they sit in
// shunt arms.
TEST(PassiveElementValues, EveryResonatorTunesToTheCentreFrequency) {
    for (const ResponseType response : {'P', 'Z'}) {
        for (const char configuration : {'T', 'P'}) {
            DesignState state = SingleValueState(response, configuration, 1.2, 0.7);
            state.g[3] = 2.5;
            state.frequencyUnit = "MHz";
            state.centreFrequencySquared = 6;
            state.bandwidth = response == 'P' ? 1 : 3.8;
            const Real w = 2 * std::numbers::pi * 1e6;
            for (int i = 1; i <= 3; ++i) {
                const PassiveElement pair = PassiveElementValues(state, i);
                EXPECT_TRUE(pair.isResonator);
                EXPECT_EQ(pair.inSeriesArm, (configuration == 'T') == (i % 2 == 1));
                EXPECT_NEAR(pair.inductance * pair.capacitance * 6 * w * w, 1, 1e-12);
            }
        }
    }
}

// Only the exact string "kHz" selects kilohertz. "khz" gives the same value as "MHz", which for
// this series inductor is 1000 times smaller.
TEST(PassiveElementValues, AnyUnitOtherThanKilohertzCountsAsMegahertz) {
    DesignState kilo = SingleValueState('D', 'T', 2, 0);
    DesignState other = kilo;
    other.frequencyUnit = "khz";
    DesignState mega = kilo;
    mega.frequencyUnit = "MHz";
    EXPECT_NEAR(PassiveElementValues(kilo, 1).value, 1000 * PassiveElementValues(other, 1).value, 1e-15);
    EXPECT_EQ(PassiveElementValues(other, 1).value, PassiveElementValues(mega, 1).value);
}

}  // namespace
}  // namespace varnel
