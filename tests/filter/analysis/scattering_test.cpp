// Scattering parameters of ladders: a single series inductor against its
// closed form, and power conservation of lossless ladders referenced to
// their own terminations, also where Rin and Rout differ and where arms
// join two resonators.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <variant>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scattering.h"
#include "tests/filter/analysis/designs.h"

namespace varnel::filter {
namespace {

using testing::LadderCase;

LossyLadder lossless(const Ladder& ladder) { return {ladder, std::vector<ElementLoss>(ladder.elements.size()), {}, 1}; }

// Z = j omega L between R and R: S21 = S12 = 2R / (2R + Z), S11 = S22 = Z / (2R + Z).
TEST(Scattering, SeriesInductorFollowsTheClosedForm) {
    Ladder ladder;
    ladder.elements = {{1, Arm::Series, LadderElementKind::Inductor, 1e-3, 0}};
    const double r = 75;
    const auto hz = logSpacedHz(100, 1e6, 9);
    for (const ScatteringPoint& p : scattering(lossless(ladder), r, r, hz)) {
        const std::complex<double> z(0, 2 * std::numbers::pi * p.frequencyHz * 1e-3);
        EXPECT_LT(std::abs(p.s21 - 2 * r / (2 * r + z)), 1e-12);
        EXPECT_LT(std::abs(p.s12 - 2 * r / (2 * r + z)), 1e-12);
        EXPECT_LT(std::abs(p.s11 - z / (2 * r + z)), 1e-12);
        EXPECT_LT(std::abs(p.s22 - z / (2 * r + z)), 1e-12);
    }
}

// An L-section (series L, then shunt C) is not symmetric, and its ports
// referenced to R1 = 50 and R2 = 200: from its chain matrix A = 1 + ZY,
// B = Z, C = Y, D = 1 and d = A R2 + B + C R1 R2 + D R1,
// S11 = (A R2 + B - C R1 R2 - D R1) / d, S22 = (-A R2 + B - C R1 R2 + D R1) / d,
// S21 = S12 = 2 sqrt(R1 R2) / d.
TEST(Scattering, AsymmetricSectionBetweenUnequalReferencesFollowsTheClosedForm) {
    Ladder ladder;
    ladder.elements = {{1, Arm::Series, LadderElementKind::Inductor, 1e-3, 0},
                       {2, Arm::Shunt, LadderElementKind::Capacitor, 0, 1e-6}};
    const double r1 = 50, r2 = 200;
    for (const ScatteringPoint& p : scattering(lossless(ladder), r1, r2, logSpacedHz(100, 1e6, 9))) {
        const double w = 2 * std::numbers::pi * p.frequencyHz;
        const std::complex<double> z(0, w * 1e-3), y(0, w * 1e-6);
        const std::complex<double> a = 1.0 + z * y, b = z, c = y, d = 1;
        const std::complex<double> denominator = a * r2 + b + c * r1 * r2 + d * r1;
        EXPECT_LT(std::abs(p.s11 - (a * r2 + b - c * r1 * r2 - d * r1) / denominator), 1e-12) << p.frequencyHz;
        EXPECT_LT(std::abs(p.s22 - (-a * r2 + b - c * r1 * r2 + d * r1) / denominator), 1e-12) << p.frequencyHz;
        EXPECT_LT(std::abs(p.s21 - 2 * std::sqrt(r1 * r2) / denominator), 1e-12) << p.frequencyHz;
        EXPECT_LT(std::abs(p.s12 - 2 * std::sqrt(r1 * r2) / denominator), 1e-12) << p.frequencyHz;
    }
}

// The even-order Chebyshev ladder ends in Rout != Rin: only with each port
// referenced to its own termination does the power add up, and S21 is
// then the transducer function.
TEST(Scattering, LosslessLaddersConservePower) {
    const std::vector<LadderCase> cases{
        {"ChebyshevLowPassOrderFour", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -1, -40,
         {1e3, 3e3}, 50, 4},
        {"ButterworthHighPassPi", Approximation::Butterworth, Response::HighPass, LadderForm::Pi, -3, -30,
         {1e3, 3e3}, 600},
        testing::bandPassOfOrderTen(),
        {"ChebyshevBandReject", Approximation::Chebyshev, Response::BandReject, LadderForm::T, -1, -20,
         {800, 950, 1050, 1250}, 75, 4},
        // Arms of two resonators joined in series and in parallel.
        {"EllipticBandPassT", Approximation::Elliptic, Response::BandPass, LadderForm::T, -0.5, -50,
         {8e3, 9e3, 11e3, 12.5e3}},
        {"InverseChebyshevBandRejectPiEven", Approximation::InverseChebyshev, Response::BandReject, LadderForm::Pi,
         -1, -40, {1e3, 1.8e3, 2.2e3, 4e3}, 50, 4}};
    for (const LadderCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Ladder ladder = std::get<Ladder>(testing::designOf(c).result);
        const auto hz = logSpacedHz(c.edgeHz[0] / 10, c.edgeHz[1] * 10, 200);
        for (const ScatteringPoint& p : scattering(lossless(ladder), ladder.sourceOhm, ladder.loadOhm, hz)) {
            EXPECT_NEAR(std::norm(p.s11) + std::norm(p.s21), 1, 1e-9) << p.frequencyHz;
            EXPECT_NEAR(std::norm(p.s22) + std::norm(p.s12), 1, 1e-9) << p.frequencyHz;
            EXPECT_LT(std::abs(p.s21 - transfer(ladder, p.frequencyHz)), 1e-9);
        }
    }
}

}  // namespace
}  // namespace varnel::filter
