// Checks designed ladders against their tolerance scheme through the
// frequency response of the network itself: chain (ABCD) matrices of the
// listed elements between the source and load impedances, independent of the
// formulas that produced the elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "designer/approximation/order_estimation.h"
#include "designer/approximation/prototype_values.h"
#include "designer/passive/element_values.h"
#include "designer/passive/load_adaptation.h"

namespace varnel {
namespace {

using Complex = std::complex<Real>;

// Chain (ABCD) matrix, starting as the identity. Series multiplies it on the right by
// [[1,Z],[0,1]] and Shunt by [[1,0],[Y,1]], so the calls must follow the elements from source to
// load.
struct Chain {
    Complex a{1}, b{0}, c{0}, d{1};

    void Series(Complex impedance) {
        b += a * impedance;
        d += c * impedance;
    }
    void Shunt(Complex admittance) {
        a += b * admittance;
        c += d * admittance;
    }
};

// passDb and stopDb are the scheme's attenuations in dB, and f1 to f4 its edges in the given unit.
// The two unused edges of low-pass and high-pass cases are 0.
struct PassiveCase {
    const char* name;
    Approximation approximation;
    ResponseType response;
    char configuration;
    Real passDb;
    Real stopDb;
    Real f1, f2, f3, f4;
    const char* unit;
    Real sourceOhms;
    int order;  // as the estimator chooses it
};

// Lets gtest print a failing case by its name.
void PrintTo(const PassiveCase& c, std::ostream* os) { *os << c.name; }

// The scheme is filled in before EstimateOrder reads it. The order is set before the prototype,
// with 'C' selecting Chebyshev and anything else Butterworth. Impedance and configuration are set
// before DeriveLoadAndAdapt, which reads them.
DesignState Design(const PassiveCase& c) {
    DesignState state;
    state.filterKind = 'P';
    state.approximation = c.approximation;
    state.responseType = c.response;
    state.passAttenuationEntry = -c.passDb;
    state.stopAttenuationEntry = -c.stopDb;
    state.passAttenuation = c.passDb;
    state.stopAttenuation = c.stopDb;
    state.f1 = c.f1;
    state.f2 = c.f2;
    state.f3 = c.f3;
    state.f4 = c.f4;
    state.frequencyUnit = c.unit;
    state.order = EstimateOrder(state);
    if (c.approximation == 'C') {
        ChebyshevPrototype(state);
    } else {
        ButterworthPrototype(state);
    }
    state.passive.sourceImpedance = c.sourceOhms;
    state.passive.configuration = c.configuration;
    DeriveLoadAndAdapt(state);
    return state;
}

// Impedance of a series arm, admittance of a shunt arm.
Complex ArmValue(const PassiveElement& element, ResponseType response, Complex s) {
    // A plain element has impedance sL or 1/(sC). In a shunt arm its reciprocal is returned as an
    // admittance.
    if (!element.isResonator) {
        const Complex impedance =
            element.letter == 'L' ? s * element.value : 1.0 / (s * element.value);
        return element.inSeriesArm ? impedance : 1.0 / impedance;
    }
    const Complex zl = s * element.inductance;
    const Complex zc = 1.0 / (s * element.capacitance);
    // Band-pass: series LC in a series arm, parallel LC in a shunt arm;
    // band-reject the other way round.
    const bool seriesResonator = (response == 'P') == element.inSeriesArm;
    if (element.inSeriesArm) {
        // Series arm: returns the impedance of the series or the parallel pair.
        return seriesResonator ? zl + zc : 1.0 / (1.0 / zl + 1.0 / zc);
    }
    // Shunt arm: returns the admittance of the series or the parallel pair.
    return seriesResonator ? 1.0 / (zl + zc) : 1.0 / zl + 1.0 / zc;
}

// Loss in dB from the source voltage to the load voltage.
Real LossDb(const DesignState& state, Real frequencyHz) {
    // s = jω, so the loss is the sinusoidal steady-state response at this frequency.
    const Complex s(0, 2 * std::numbers::pi * frequencyHz);
    Chain chain;
    // Elements 1 to order are multiplied in in the order the ladder lists them.
    for (int i = 1; i <= state.order; ++i) {
        const PassiveElement element = PassiveElementValues(state, i);
        const Complex arm = ArmValue(element, state.responseType, s);
        if (element.inSeriesArm) {
            chain.Series(arm);
        } else {
            chain.Shunt(arm);
        }
    }
    const Real rs = state.passive.sourceImpedance;
    const Real rl = state.passive.loadImpedance;
    // Load voltage over source voltage: Rl / (A·Rl + B + Rs·(C·Rl + D)). With matched terminations
    // and a transparent network this is 0.5, a flat 6.02 dB loss.
    const Complex gain = rl / (chain.a * rl + chain.b + rs * (chain.c * rl + chain.d));
    return -20 * std::log10(std::abs(gain));
}

// Geometric spacing from "from" to "to", both included. points must be at least 2, because the
// exponent divides by points − 1.
std::vector<Real> LogSpaced(Real from, Real to, int points) {
    std::vector<Real> values;
    for (int i = 0; i < points; ++i) {
        values.push_back(from * std::pow(to / from, static_cast<Real>(i) / (points - 1)));
    }
    return values;
}

// Frequencies (in frequencyUnit) of the pass band, edges included, and the
// stop-band edges as the order estimation left them.
std::vector<Real> PassBand(const DesignState& state) {
    // Low-pass is sampled over three decades up to f1 and high-pass over three decades above f2.
    // Band-pass uses f2 to f3. Band-reject joins the band below f1 and the band above f4.
    switch (state.responseType) {
        case 'D':
            return LogSpaced(state.f1 * 1e-3, state.f1, 600);
        case 'H':
            return LogSpaced(state.f2, state.f2 * 1e3, 600);
        case 'P':
            return LogSpaced(state.f2, state.f3, 800);
        default: {
            std::vector<Real> band = LogSpaced(state.f1 * 1e-3, state.f1, 600);
            const std::vector<Real> upper = LogSpaced(state.f4, state.f4 * 1e3, 600);
            band.insert(band.end(), upper.begin(), upper.end());
            return band;
        }
    }
}

// The edges where the scheme demands at least the stop attenuation, read after EstimateOrder.
std::vector<Real> StopBandEdges(const DesignState& state) {
    switch (state.responseType) {
        case 'D':
            return {state.f2};
        case 'H':
            return {state.f1};
        case 'P':
            return {state.f1, state.f4};
        default:
            return {state.f2, state.f3};
    }
}

class LadderMeetsScheme : public ::testing::TestWithParam<PassiveCase> {};

TEST_P(LadderMeetsScheme, PassBandLossWithinAndStopBandEdgesBeyondTheScheme) {
    const PassiveCase& c = GetParam();
    const DesignState state = Design(c);
    ASSERT_EQ(state.order, c.order);
    // The same rule as PassiveElementValues: only the exact string "kHz" means kilohertz.
    const Real unit = state.frequencyUnit == "kHz" ? 1e3 : 1e6;

    std::vector<Real> passLoss;
    for (const Real f : PassBand(state)) {
        passLoss.push_back(LossDb(state, f * unit));
    }
    // Losses are taken relative to the smallest pass-band loss, which removes the flat termination
    // loss. The remaining ripple may exceed passDb only by 1e-6 dB.
    const Real leastLoss = *std::min_element(passLoss.begin(), passLoss.end());
    const Real worstPassLoss = *std::max_element(passLoss.begin(), passLoss.end()) - leastLoss;
    EXPECT_LE(worstPassLoss, c.passDb + 1e-6) << "order " << state.order;
    for (const Real f : StopBandEdges(state)) {
        // Each stop-band edge must lose at least stopDb more than the least pass-band loss.
        EXPECT_GE(LossDb(state, f * unit) - leastLoss, c.stopDb) << "at " << f << ", order " << state.order;
    }
}

// Two cases share the name ChebyshevLowPassT. The order suffix (5 and 6) keeps their test names
// distinct.
INSTANTIATE_TEST_SUITE_P(
    Designs, LadderMeetsScheme,
    ::testing::Values(
        PassiveCase{"ChebyshevLowPassT", 'C', 'D', 'T', 1, 40, 1, 2, 0, 0, "kHz", 50, 5},
        PassiveCase{"ChebyshevLowPassPi", 'C', 'D', 'P', 0.5, 30, 1, 1.6, 0, 0, "kHz", 600, 5},
        PassiveCase{"ChebyshevLowPassT", 'C', 'D', 'T', 2, 45, 3, 5, 0, 0, "MHz", 75, 6},
        PassiveCase{"ButterworthLowPassT", 'B', 'D', 'T', 1, 40, 1, 2, 0, 0, "kHz", 50, 8},
        PassiveCase{"ButterworthLowPassPi", 'B', 'D', 'P', 3, 20, 10, 25, 0, 0, "MHz", 50, 3},
        PassiveCase{"ChebyshevHighPassT", 'C', 'H', 'T', 0.1, 50, 1, 3, 0, 0, "kHz", 600, 5},
        PassiveCase{"ChebyshevHighPassPi", 'C', 'H', 'P', 1, 28, 2, 4, 0, 0, "kHz", 50, 4},
        PassiveCase{"ButterworthHighPassT", 'B', 'H', 'T', 0.5, 30, 1, 4, 0, 0, "MHz", 50, 4},
        PassiveCase{"ButterworthHighPassPi", 'B', 'H', 'P', 2, 60, 100, 300, 0, 0, "kHz", 300, 7},
        PassiveCase{"ChebyshevBandPassT", 'C', 'P', 'T', 1, 40, 1, 2, 3, 5, "kHz", 50, 3},
        PassiveCase{"ChebyshevBandPassPi", 'C', 'P', 'P', 0.5, 50, 10, 20, 30, 60, "MHz", 50, 4},
        PassiveCase{"ButterworthBandPassT", 'B', 'P', 'T', 1, 30, 1, 2, 3, 8, "kHz", 600, 3},
        PassiveCase{"ButterworthBandPassPi", 'B', 'P', 'P', 3, 20, 4, 5, 6, 9, "kHz", 50, 2},
        PassiveCase{"ChebyshevBandRejectT", 'C', 'Z', 'T', 1, 40, 1, 2, 3, 5, "kHz", 50, 3},
        PassiveCase{"ChebyshevBandRejectPi", 'C', 'Z', 'P', 0.2, 60, 1, 3, 4, 9, "MHz", 75, 4},
        PassiveCase{"ButterworthBandRejectT", 'B', 'Z', 'T', 1, 25, 10, 20, 30, 50, "kHz", 50, 3},
        PassiveCase{"ButterworthBandRejectPi", 'B', 'Z', 'P', 2, 45, 1, 2, 3, 7, "kHz", 1000, 4}),
    [](const ::testing::TestParamInfo<PassiveCase>& info) {
        return std::string(info.param.name) + "_order" + std::to_string(info.param.order);
    });

}  // namespace
}  // namespace varnel
