// Lossy parts against closed forms: a single part between two equal
// resistors R0 gives its own impedance back from the transfer function, so
// its Q and series resistance can be read at any frequency; a single
// resonator has its loss at resonance and its 3-dB band edges in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/tolerance_yield.h"
#include "tests/filter/analysis/designs.h"

namespace varnel::filter {
namespace {

using Complex = std::complex<double>;

constexpr double kR0 = 50;
constexpr double kL = 10e-3;
constexpr double kC = 100e-9;

double lossDb(const LossyLadder& lossy, double hz) { return -20 * std::log10(std::abs(transfer(lossy, hz))); }

LossyLadder single(Arm arm, LadderElementKind kind, const PartQuality& quality) {
    Ladder ladder;
    ladder.sourceOhm = kR0;
    ladder.loadOhm = kR0;
    ladder.elements = {{1, arm, kind, kL, kC}};
    return {ladder, elementLosses(ladder, quality), quality, 1};
}

// Between R0 and R0, H = 2 R0 / (2 R0 + Z) for a series part and
// H = 2 / (2 + R0 Y) for a shunt part.
Complex seriesImpedance(const LossyLadder& lossy, double hz) { return 2 * kR0 / transfer(lossy, hz) - 2 * kR0; }
Complex shuntAdmittance(const LossyLadder& lossy, double hz) { return (2.0 / transfer(lossy, hz) - 2.0) / kR0; }

// The part's Q (reactance over resistance) and its series resistance over
// three decades: constant Q with and without a fixed resistance, and Q
// growing as f / f0 when the resistances are fixed at f0.
TEST(LossyParts, PartsHaveTheirQualityAtEveryFrequency) {
    constexpr double f0 = 1e3;
    for (const double hz : {100.0, 1e3, 31.6e3, 100e3}) {
        SCOPED_TRACE(hz);
        const double omega = 2 * std::numbers::pi * hz;
        const Complex inductor = seriesImpedance(single(Arm::Series, LadderElementKind::Inductor, {50.0}), hz);
        EXPECT_NEAR(inductor.imag() / inductor.real(), 50, 1e-6);
        const Complex fixed = seriesImpedance(single(Arm::Series, LadderElementKind::Inductor, {50.0, {}, f0}), hz);
        EXPECT_NEAR(fixed.imag() / fixed.real(), 50 * hz / f0, 1e-6 * hz / f0);
        PartQuality withWinding{80.0};
        withWinding.inductorSeriesOhm = 2.5;
        const Complex wound = seriesImpedance(single(Arm::Series, LadderElementKind::Inductor, withWinding), hz);
        EXPECT_NEAR(wound.real(), 2.5 + omega * kL / 80, 1e-9 * std::abs(wound));
        EXPECT_NEAR(wound.imag(), omega * kL, 1e-9 * std::abs(wound));

        const Complex capacitor = shuntAdmittance(single(Arm::Shunt, LadderElementKind::Capacitor, {{}, 500.0}), hz);
        EXPECT_NEAR(capacitor.imag() / capacitor.real(), 500, 1e-4);
        const Complex leaky = shuntAdmittance(single(Arm::Shunt, LadderElementKind::Capacitor, {{}, 500.0, f0}), hz);
        EXPECT_NEAR(leaky.imag() / leaky.real(), 500 * hz / f0, 1e-4 * hz / f0);
        PartQuality esr;
        esr.capacitorSeriesOhm = 0.05;
        const Complex withEsr = seriesImpedance(single(Arm::Series, LadderElementKind::Capacitor, esr), hz);
        EXPECT_NEAR(withEsr.real(), 0.05, 1e-9 * std::abs(withEsr));
        EXPECT_NEAR(withEsr.imag(), -1 / (omega * kC), 1e-9 * std::abs(withEsr));
    }
}

// A tolerance trial scales a part and updates its losses: the part keeps
// its Q in either model, while a fixed series resistance stays as it is.
TEST(LossyParts, DrawnPartsKeepTheirQuality) {
    constexpr double f0 = 1e3;
    PartQuality fixed{50.0, {}, f0};
    fixed.inductorSeriesOhm = 2.5;
    for (const PartQuality& quality : {PartQuality{50.0}, fixed}) {
        LossyLadder drawn = single(Arm::Series, LadderElementKind::Inductor, quality);
        drawn.ladder.elements[0].inductanceHenry *= 1.1;
        updateLosses(drawn);
        const Complex z = seriesImpedance(drawn, f0);
        const double winding = quality.inductorSeriesOhm;
        EXPECT_NEAR(z.imag() / (z.real() - winding), 50, 1e-6);
        EXPECT_NEAR(z.imag(), 2 * std::numbers::pi * f0 * 1.1 * kL, 1e-9 * z.imag());
    }
}

// A series RLC arm with a constant-Q inductor, R(omega) = omega L / Q: loss
// at resonance 20 log10(1 + R / 2 R0), and 3 dB more where the reactance
// equals the whole resistance, omega L - 1 / (omega C) = +-(2 R0 + omega L / Q),
// the positive roots of L (1 -+ 1 / Q) omega^2 -+ 2 R0 omega - 1 / C = 0.
TEST(LossyParts, SeriesResonatorWithConstantQInductor) {
    const double omega0 = 1 / std::sqrt(kL * kC);
    const double f0 = omega0 / (2 * std::numbers::pi);
    for (const double q : {20.0, 80.0, 300.0}) {
        SCOPED_TRACE(q);
        const LossyLadder lossy = single(Arm::Series, LadderElementKind::SeriesResonator, {q});
        EXPECT_NEAR(lossDb(lossy, f0), 20 * std::log10(1 + omega0 * kL / q / (2 * kR0)), 1e-9);
        for (const double sign : {1.0, -1.0}) {
            const double a = kL * (1 - sign / q);
            const double b = -sign * 2 * kR0;
            const double omega = (-b + std::sqrt(b * b + 4 * a / kC)) / (2 * a);
            const double hz = omega / (2 * std::numbers::pi);
            const double resistance = 2 * kR0 + omega * kL / q;
            EXPECT_NEAR(lossDb(lossy, hz) - 20 * std::log10(resistance / (2 * kR0)), 10 * std::log10(2.0), 1e-9);
        }
    }
}

// A parallel LC in the shunt arm with a constant-Q capacitor: at resonance
// the arm is the conductance omega0 C / Q alone, loss 20 log10(1 + R0 G / 2);
// an ESR in series with the capacitor adds its own, G = Re 1 / (1 / (G + j omega0 C) + RS).
TEST(LossyParts, ShuntResonatorWithConstantQCapacitor) {
    const double omega0 = 1 / std::sqrt(kL * kC);
    const double f0 = omega0 / (2 * std::numbers::pi);
    const double q = 200;
    const LossyLadder lossy = single(Arm::Shunt, LadderElementKind::ParallelResonator, {{}, q});
    EXPECT_NEAR(lossDb(lossy, f0), 20 * std::log10(1 + kR0 * omega0 * kC / q / 2), 1e-9);
    PartQuality withEsr{{}, q};
    withEsr.capacitorSeriesOhm = 1;
    const Complex capacitor = 1.0 / (1.0 / Complex(omega0 * kC / q, omega0 * kC) + 1.0);
    const Complex arm = capacitor + 1.0 / Complex(0, omega0 * kL);
    EXPECT_NEAR(lossDb(single(Arm::Shunt, LadderElementKind::ParallelResonator, withEsr), f0),
                -20 * std::log10(std::abs(2.0 / (2.0 + kR0 * arm))), 1e-9);
}

// An arm of two joined resonators with lossless parts is the lossless
// ladder's arm (network_evaluation.h combines its reactances on its own),
// and with lossy parts it loses more in the pass band.
TEST(LossyParts, JoinedResonatorsTakeTheirLosses) {
    const testing::LadderCase c{"EllipticBandPass", Approximation::Elliptic, Response::BandPass, LadderForm::T, -0.5,
                                -50, {8e3, 9e3, 11e3, 12.5e3}};
    const Design built = testing::designOf(c);
    const Ladder& ladder = std::get<Ladder>(built.result);
    ASSERT_TRUE(std::any_of(ladder.elements.begin(), ladder.elements.end(),
                            [](const LadderElement& e) { return e.joining != Joining::Single; }));
    const LossyLadder lossless = withLosses(ladder, built.requirements, {});
    for (const double hz : logSpacedHz(4e3, 25e3, 60))
        EXPECT_LT(std::abs(transfer(lossless, hz) / transfer(ladder, hz) - 1.0), 1e-9) << hz;
    const LossyLadder lossy = withLosses(ladder, built.requirements, {100.0, 1000.0});
    EXPECT_GT(lossDb(lossy, 1e4), lossDb(lossless, 1e4) + 0.1);
}

// Without tolerances every trial is the lossy ladder itself; with them,
// Q = 30 inductors take most of the 1 dB ladder's yield that lossless ones
// keep.
TEST(LossyParts, YieldTrialsKeepTheLosses) {
    Requirements requirements;
    requirements.edgeHz = {1e3, 2e3, 0, 0};
    const Ladder ladder = std::get<Ladder>(design(requirements).result);
    const LossyLadder lossy = withLosses(ladder, requirements, {30.0});
    YieldOptions options;
    options.trials = 10;
    options.check.checkPassDb = -1.5;
    const YieldReport exact = estimateYield(lossy, requirements, options);
    EXPECT_NEAR(exact.worstPassAttenuationDb.p50, checkScheme(lossy, requirements, options.check).worstPassAttenuationDb,
                1e-9);
    options.tolerances = {2, 2, 0};
    options.trials = 2000;
    EXPECT_LT(estimateYield(lossy, requirements, options).yield + 0.3, estimateYield(ladder, requirements, options).yield);
}

TEST(LossyParts, ReferenceFrequencyFollowsTheResponse) {
    Requirements requirements;
    requirements.edgeHz = {1e3, 2e3, 3e3, 4e3};
    const std::array<std::pair<Response, double>, 4> expected{{{Response::LowPass, 1e3},
                                                               {Response::HighPass, 2e3},
                                                               {Response::BandPass, std::sqrt(6e6)},
                                                               {Response::BandReject, std::sqrt(6e6)}}};
    for (const auto& [response, hz] : expected) {
        requirements.response = response;
        EXPECT_DOUBLE_EQ(defaultQualityReferenceHz(requirements), hz);
    }
}

}  // namespace
}  // namespace varnel::filter
