// The output noise of a cascade against closed forms: an RC low-pass with a
// follower, whose resistor's thermal noise reaches the output as
// 4kTR / (1 + (f/fc)^2) and integrates to 4kTR fc atan(f/fc); the op-amp's
// voltage noise appears unchanged at a follower's output and its current
// noise through R || C; and a first section's noise is shaped by the second.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/cascade_noise.h"

namespace varnel::filter {
namespace {

constexpr double kFourKT = 4 * 1.380649e-23 * 290;

// R from the input to node 2, C from node 2 to ground, a follower to node 3.
ActiveSection rcFollower(double ohm, double farad) {
    ActiveSection section;
    section.topology = SectionTopology::FirstOrderRc;
    section.target = {SectionShape::FirstOrderLowPass, 1 / (ohm * farad), 0, 0, 1};
    section.parts = {{PartKind::Resistor, "R1", 1, 2, ohm}, {PartKind::Capacitor, "C1", 2, 0, farad}};
    section.amplifiers = {{2, 3, 3}};
    section.outputNode = 3;
    section.nodeCount = 4;
    return section;
}

double cornerHz(double ohm, double farad) { return 1 / (2 * std::numbers::pi * ohm * farad); }

double lowPassPower(double hz, double cornerHz) { return 1 / (1 + (hz / cornerHz) * (hz / cornerHz)); }

TEST(CascadeNoise, ResistorOfAnRcFollowerGivesFourKTRShapedByItsPole) {
    constexpr double ohm = 10e3, farad = 10e-9;
    ActiveCascade cascade;
    cascade.sections = {rcFollower(ohm, farad)};
    const double fc = cornerHz(ohm, farad);
    for (const double hz : {1.0, fc / 3, fc, 7 * fc}) {
        const NoisePower p = outputNoisePower(cascade, {}, hz);
        EXPECT_NEAR(p.total / (kFourKT * ohm * lowPassPower(hz, fc)), 1, 1e-12) << hz << " Hz";
        EXPECT_DOUBLE_EQ(p.sections.at(0), p.total);
    }
    EXPECT_NEAR(std::sqrt(outputNoisePower(cascade, {}, 1.0).total) / 12.66e-9, 1, 1e-3);  // 10 kOhm at 290 K

    for (const double toHz : {fc / 10, fc, 20 * fc}) {
        const double closedForm = kFourKT * ohm * fc * std::atan(toHz / fc);
        EXPECT_NEAR(integratedNoisePower(cascade, {}, 0, toHz).total / closedForm, 1, 1e-6) << "0 .. " << toHz;
    }
    const double band = kFourKT * ohm * fc * (std::atan(3) - std::atan(0.5));
    EXPECT_NEAR(integratedNoisePower(cascade, {}, fc / 2, 3 * fc).total / band, 1, 1e-9);
}

TEST(CascadeNoise, OpAmpNoiseOfAFollowerAsItsClosedForm) {
    constexpr double ohm = 47e3, farad = 2.2e-9, en = 10e-9, in = 1e-12;
    ActiveCascade cascade;
    cascade.sections = {rcFollower(ohm, farad)};
    const double fc = cornerHz(ohm, farad);
    for (const double hz : {10.0, fc, 5 * fc}) {
        const NoisePower p = outputNoisePower(cascade, {en, in}, hz);
        EXPECT_NEAR(p.opAmpVoltage / (en * en), 1, 1e-12);
        // into + through R || C to ground; into - the output takes it.
        EXPECT_NEAR(p.opAmpCurrent / (in * in * ohm * ohm * lowPassPower(hz, fc)), 1, 1e-12);
        EXPECT_NEAR(p.total / (p.resistors + p.opAmpVoltage + p.opAmpCurrent), 1, 1e-15);
    }
}

TEST(CascadeNoise, FirstSectionShapedByTheSecond) {
    constexpr double r1 = 10e3, c1 = 10e-9, r2 = 33e3, c2 = 1e-9;
    ActiveCascade cascade;
    cascade.sections = {rcFollower(r1, c1), rcFollower(r2, c2)};
    const double f1 = cornerHz(r1, c1), f2 = cornerHz(r2, c2);
    for (const double hz : {100.0, f1, f2, 3 * f2}) {
        const NoisePower p = outputNoisePower(cascade, {}, hz);
        EXPECT_NEAR(p.sections[0] / (kFourKT * r1 * lowPassPower(hz, f1) * lowPassPower(hz, f2)), 1, 1e-12);
        EXPECT_NEAR(p.sections[1] / (kFourKT * r2 * lowPassPower(hz, f2)), 1, 1e-12);
    }
}

}  // namespace
}  // namespace varnel::filter
