// The ports of a ladder: its input impedance against a hand computation, and
// the worst pass-band return loss of a Chebyshev ladder against the closed
// form of its ripple.

#include "varnel/filter/analysis/port_response.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/filter/analysis/designs.h"

namespace varnel::filter {
namespace {

// L = 1 H, C = 2 F, L = 1 H between 1 ohm at 1 rad/s:
// Zin = j + 1 / (2j + 1 / (j + 1)) = 0.2 + 0.4j ohm, so
// S11 = (Zin - 1) / (Zin + 1) = (-0.8 + 0.4j) / (1.2 + 0.4j).
TEST(PortResponse, InputImpedanceOfAThirdOrderLadderIsTheHandValue) {
    Ladder ladder;
    ladder.sourceOhm = ladder.loadOhm = 1;
    ladder.elements = {{1, Arm::Series, LadderElementKind::Inductor, 1, 0, Joining::Single},
                       {2, Arm::Shunt, LadderElementKind::Capacitor, 0, 2, Joining::Single},
                       {3, Arm::Series, LadderElementKind::Inductor, 1, 0, Joining::Single}};
    Requirements requirements;
    const double hz[] = {1 / (2 * std::numbers::pi)};
    const auto point = portResponse(withLosses(ladder, requirements, {}), hz).front();
    EXPECT_NEAR(point.inputOhm.real(), 0.2, 1e-12);
    EXPECT_NEAR(point.inputOhm.imag(), 0.4, 1e-12);
    const double reflection = std::abs(std::complex<double>(-0.8, 0.4) / std::complex<double>(1.2, 0.4));
    EXPECT_NEAR(point.returnLossDb, -20 * std::log10(reflection), 1e-9);
    EXPECT_NEAR(point.vswr, (1 + reflection) / (1 - reflection), 1e-9);
}

// A Chebyshev ladder with 1 dB ripple reflects |S11|^2 = 1 - 10^(-0.1) at
// its ripple troughs: a return loss of 6.868 dB.
TEST(PortResponse, WorstPassReturnLossOfAChebyshevLadderFollowsItsRipple) {
    const testing::LadderCase c{"ChebyshevLowPass5", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -1,
                                -40, {1e3, 2e3}, 50, 5};
    const Design design = testing::designOf(c);
    const auto& ladder = std::get<Ladder>(design.result);
    const auto worst = worstPassReturnLoss(ladder, design.requirements, checkScheme(ladder, design.requirements));
    EXPECT_NEAR(worst.returnLossDb, -10 * std::log10(1 - std::pow(10.0, -0.1)), 1e-6);
}

}  // namespace
}  // namespace varnel::filter
