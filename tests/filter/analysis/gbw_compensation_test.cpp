// Sections pre-distorted for op-amps of finite GBW: the realised poles of a
// unity-gain Sallen-Key low-pass from its own closed-form denominator with
// the single-pole op-amp, and every topology's dominant poles on target.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/gbw_compensation.h"

namespace varnel::filter {
namespace {

using Complex = std::complex<double>;
constexpr double kTwoPi = 2 * std::numbers::pi;

// Unity-gain Sallen-Key low-pass (R1 in-a, R2 a-b, C1 a-out, C2 b-ground, a
// follower from b) with Vout = Vb / (1 + a), a = 1 / A(s) = 1 / A0 + s / wa:
// H = 1 / [(1 + a)(1 + s R2 C2)(1 + R1 / R2 + s R1 C1) - (1 + a) R1 / R2 - s R1 C1],
// by hand from the two node equations. Its pole near `start`, by Newton.
Complex sallenKeyPole(double r1, double r2, double c1, double c2, double gbwHz, Complex start) {
    const double wa = kTwoPi * gbwHz;
    const auto d = [&](Complex s) {
        const Complex a = 1 / kAmplifierDcGain + s / wa;
        return (1.0 + a) * (1.0 + s * r2 * c2) * (1 + r1 / r2 + s * r1 * c1) - (1.0 + a) * r1 / r2 - s * r1 * c1;
    };
    Complex s = start;
    for (int step = 0; step < 60; ++step) {
        const double h = 1e-7 * std::abs(s);
        s -= d(s) / ((d(s + h) - d(s - h)) / (2 * h));
    }
    return s;
}

std::array<double, 2> poleOf(Complex p) { return {std::abs(p), std::abs(p) / (-2 * p.real())}; }

TEST(GainBandwidthCompensation, SallenKeyRealisesItsTargetByTheClosedForm) {
    const SectionTarget target{SectionShape::LowPass, kTwoPi * 1e3, 2.0, 0, 1};
    const double gbwHz = 30 * 1e3 * target.q;
    const Complex ideal = target.poleRadPerS * Complex(-1 / (2 * target.q), std::sqrt(1 - 1 / (4 * target.q * target.q)));
    const double c = 10e-9;
    const auto compensated = compensatedSection(target, SectionTopology::SallenKeyUnity, c, Series::E6, gbwHz);
    ASSERT_TRUE(compensated);
    const auto& p = compensated->parts;
    const auto [w0, q] = poleOf(sallenKeyPole(p[0].value, p[1].value, p[2].value, p[3].value, gbwHz, ideal));
    EXPECT_NEAR(w0 / target.poleRadPerS, 1, 1e-6);
    EXPECT_NEAR(q / target.q, 1, 1e-6);

    // Designed for ideal op-amps, the follower's phase lag raises Q and
    // lowers f0 (by a few per cent at 30 f0 Q), as our solver finds too.
    const ActiveSection plain = designSection(target, SectionTopology::SallenKeyUnity, c, Series::E6);
    const auto& u = plain.parts;
    const auto [w0u, qu] = poleOf(sallenKeyPole(u[0].value, u[1].value, u[2].value, u[3].value, gbwHz, ideal));
    EXPECT_GT(qu / target.q, 1.01);
    EXPECT_LT(w0u / target.poleRadPerS, 0.999);
    const auto solved = realisedWithOpAmps(plain, gbwHz);
    ASSERT_TRUE(solved);
    EXPECT_NEAR(solved->poleRadPerS / w0u, 1, 1e-9);
    EXPECT_NEAR(solved->q / qu, 1, 1e-9);
}

TEST(GainBandwidthCompensation, EveryTopologyOnTargetAtThirtyTimesF0Q) {
    const struct {
        const char* name;
        SectionTarget target;
        SectionTopology topology;
    } cases[]{{"SallenKeyHighPass", {SectionShape::HighPass, kTwoPi * 2e3, 1.3, 0, 1}, SectionTopology::SallenKeyUnity},
              {"EqualComponentLowPass", {SectionShape::LowPass, kTwoPi * 2e3, 1.3, 0, 1}, SectionTopology::SallenKeyEqual},
              {"MfbBandPass", {SectionShape::BandPass, kTwoPi * 1e3, 5, 0, 4}, SectionTopology::MultipleFeedback},
              {"MfbLowPass", {SectionShape::LowPass, kTwoPi * 1e3, 0.9, 0, 2}, SectionTopology::MultipleFeedback},
              {"TowThomasBandPass", {SectionShape::BandPass, kTwoPi * 3e3, 6.6, 0, 7}, SectionTopology::TowThomas},
              {"TowThomasNotch", {SectionShape::Notch, kTwoPi * 3e3, 8, kTwoPi * 4e3, 1}, SectionTopology::TowThomas},
              {"FirstOrder", {SectionShape::FirstOrderLowPass, kTwoPi * 3e3, 0, 0, 1}, SectionTopology::FirstOrderRc}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double gbwHz = 30 * c.target.poleRadPerS / kTwoPi * std::max(1.0, c.target.q);
        const auto section = compensatedSection(c.target, c.topology, 10e-9, Series::E6, gbwHz);
        ASSERT_TRUE(section);
        const auto realised = realisedWithOpAmps(*section, gbwHz);
        ASSERT_TRUE(realised);
        EXPECT_NEAR(realised->poleRadPerS / c.target.poleRadPerS, 1, 1e-6);
        if (c.target.q > 0) {
            EXPECT_NEAR(realised->q / c.target.q, 1, 1e-6);
        }
    }
}

}  // namespace
}  // namespace varnel::filter
