// Lossy parts against the closed forms of a single resonator between two
// equal resistors R0: at resonance the arm is its loss resistance alone,
// and around it the loaded Q sets the 3-dB bandwidth.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "filter/analysis/lossy_parts.h"
#include "filter/analysis/tolerance_yield.h"

namespace varnel::filter {
namespace {

constexpr double kR0 = 50;
constexpr double kL = 10e-3;
constexpr double kC = 100e-9;

double lossDb(const LossyLadder& lossy, double hz) { return -20 * std::log10(std::abs(transfer(lossy, hz))); }

LossyLadder resonator(Arm arm, LadderElementKind kind, const PartQuality& quality, double referenceHz) {
    Ladder ladder;
    ladder.sourceOhm = kR0;
    ladder.loadOhm = kR0;
    ladder.elements = {{1, arm, kind, kL, kC}};
    return {ladder, elementLosses(ladder, quality, referenceHz), quality, referenceHz};
}

// A series RLC arm with inductor Q: Rs = omega0 L / Q, loss at resonance
// 20 log10(1 + Rs / (2 R0)); loaded Q = omega0 L / (2 R0 + Rs), so the
// loss is 3 dB above it at f0 (sqrt(1 + 1 / 4Q^2) +- 1 / 2Q).
TEST(LossyParts, SeriesResonatorWithInductorQ) {
    const double f0 = 1 / (2 * std::numbers::pi * std::sqrt(kL * kC));
    const double omega0 = 2 * std::numbers::pi * f0;
    for (const double q : {20.0, 80.0, 300.0}) {
        const LossyLadder lossy = resonator(Arm::Series, LadderElementKind::SeriesResonator, {q, {}, {}}, f0);
        const double rs = omega0 * kL / q;
        EXPECT_NEAR(lossDb(lossy, f0), 20 * std::log10(1 + rs / (2 * kR0)), 1e-9) << q;
        const double loaded = omega0 * kL / (2 * kR0 + rs);
        const double half = 1 / (2 * loaded);
        for (const double edge : {std::sqrt(1 + half * half) - half, std::sqrt(1 + half * half) + half})
            EXPECT_NEAR(lossDb(lossy, f0 * edge) - lossDb(lossy, f0), 10 * std::log10(2.0), 1e-9) << q;
    }
}

// A parallel LC in the shunt arm with capacitor Q: G = omega0 C / Q, loss
// at resonance 20 log10(1 + R0 G / 2); with the inductor's Q given too
// only its series resistance is added, and at the reference frequency the
// inductor's own Q is omega0 L / RL.
TEST(LossyParts, ShuntResonatorWithCapacitorQ) {
    const double f0 = 1 / (2 * std::numbers::pi * std::sqrt(kL * kC));
    const double omega0 = 2 * std::numbers::pi * f0;
    const double q = 200;
    const LossyLadder lossy = resonator(Arm::Shunt, LadderElementKind::ParallelResonator, {{}, q, {}}, f0);
    EXPECT_NEAR(lossDb(lossy, f0), 20 * std::log10(1 + kR0 * omega0 * kC / q / 2), 1e-9);
    const LossyLadder both = resonator(Arm::Shunt, LadderElementKind::ParallelResonator, {50.0, q, {}}, 2 * f0);
    EXPECT_DOUBLE_EQ(2 * omega0 * kL / both.losses[0].inductorSeriesOhm, 50);
    EXPECT_DOUBLE_EQ(2 * omega0 * kC / both.losses[0].capacitorParallelSiemens, q);
}

// Without tolerances every trial is the lossy ladder itself; with them,
// Q = 30 inductors take most of the 1 dB ladder's yield that lossless ones
// keep.
TEST(LossyParts, YieldTrialsKeepTheLosses) {
    Requirements requirements;
    requirements.edgeHz = {1e3, 2e3, 0, 0};
    const Ladder ladder = std::get<Ladder>(design(requirements).result);
    const LossyLadder lossy = withLosses(ladder, requirements, {30.0, {}, {}});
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
