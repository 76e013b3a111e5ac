// The insertion loss predicted for resonators of finite unloaded Q against
// the response of the lossy ladder computed here from its element values
// (constant-Q inductors, Z = jwL + wL/Q), and against Cohn's closed form
// with tabulated prototype values.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <string>
#include <vector>

#include "varnel/filter/dissipation_loss.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;
using Complex = std::complex<double>;

// Transducer loss of a band-pass ladder whose inductors have quality q, by
// the chain matrix of its arms (single pieces only: all-pole ladders and
// coupled resonators).
double lossyLossDb(const Ladder& ladder, double hz, double q) {
    const double w = 2 * std::numbers::pi * hz;
    Complex a = 1, b = 0, c = 0, d = 1;
    for (const LadderElement& e : ladder.elements) {
        const Complex zl = Complex(w * e.inductanceHenry / q, w * e.inductanceHenry);
        const Complex zc = Complex(0, -1 / (w * e.capacitanceFarad));
        Complex z;
        switch (e.kind) {
            case LadderElementKind::Inductor: z = zl; break;
            case LadderElementKind::Capacitor: z = zc; break;
            case LadderElementKind::SeriesResonator: z = zl + zc; break;
            case LadderElementKind::ParallelResonator: z = 1.0 / (1.0 / zl + 1.0 / zc); break;
        }
        if (e.arm == Arm::Series) {
            b += a * z;
            d += c * z;
        } else {
            a += b / z;
            c += d / z;
        }
    }
    const double rs = ladder.sourceOhm, rl = ladder.loadOhm;
    return 10 * std::log10(std::norm(a * rl + b + c * rs * rl + d * rs) / (4 * rs * rl));
}

struct LossCase {
    const char* name;
    double fractionalBandwidth;
    double unloadedQ;
    Coupling coupling;
};

TEST(DissipationPrediction, MeetsTheLossyResponseWithinAThirdOfADecibelForNarrowBands) {
    const std::vector<LossCase> cases{
        {"ladder 1 % Qu 100 (13 dB)", 0.01, 100, Coupling::None},
        {"ladder 1 % Qu 1000", 0.01, 1000, Coupling::None},
        {"ladder 5 % Qu 200", 0.05, 200, Coupling::None},
        {"coupled 1 % Qu 500", 0.01, 500, Coupling::TopCapacitor},
        {"coupled 2 % Qu 150", 0.02, 150, Coupling::TopCapacitor},
        {"coupled 5 % Qu 100", 0.05, 100, Coupling::TopInductor},
    };
    for (const LossCase& c : cases) {
        const double f0 = 10.7e6, width = c.fractionalBandwidth * f0;
        const double f3 = width / 2 + std::sqrt(width * width / 4 + f0 * f0), f2 = f0 * f0 / f3;
        const double s4 = 1.5 * width + std::sqrt(2.25 * width * width + f0 * f0), s1 = f0 * f0 / s4;
        DesignOptions options;
        options.order = 5;
        options.passive.coupling = c.coupling;
        const Design result = design(scheme(P, C, BP, -0.1, -20, {s1, f2, f3, s4}), options);
        const auto prediction = predictDissipation(result, c.unloadedQ, std::nullopt);
        ASSERT_TRUE(prediction.has_value()) << c.name;
        const Ladder& ladder = std::get<Ladder>(result.result);
        EXPECT_NEAR(prediction->centreLossDb, lossyLossDb(ladder, f0, c.unloadedQ), 0.3) << c.name;
        EXPECT_NEAR(prediction->worstEdgeLossDb,
                    std::max(lossyLossDb(ladder, f2, c.unloadedQ), lossyLossDb(ladder, f3, c.unloadedQ)), 0.3)
            << c.name;
        EXPECT_EQ(prediction->feasible, prediction->roundingDb <= 0.1) << c.name;
    }
}

TEST(DissipationPrediction, FirstOrderIsCohnsFormulaWithTabulatedValues) {
    // 3-pole 0.1 dB Chebyshev: g = 1.0316, 1.1474, 1.0316 (Matthaei, Young
    // and Jones, table 4.05-2(a)); 10 % bandwidth, Qu = 100.
    const double f0 = 10.7e6, width = 0.1 * f0;
    const double f3 = width / 2 + std::sqrt(width * width / 4 + f0 * f0), f2 = f0 * f0 / f3;
    DesignOptions options;
    options.order = 3;
    const Design result = design(scheme(P, C, BP, -0.1, -20, {f2 * 0.8, f2, f3, f0 * f0 / (f2 * 0.8)}), options);
    const auto prediction = predictDissipation(result, 100, std::nullopt);
    ASSERT_TRUE(prediction.has_value());
    EXPECT_NEAR(prediction->firstOrderCentreLossDb, 4.343 * (1.0316 + 1.1474 + 1.0316) / (100 * 0.1), 2e-3);
    EXPECT_FALSE(predictDissipation(result, std::nullopt, std::nullopt).has_value());
}

}  // namespace
}  // namespace varnel::filter
