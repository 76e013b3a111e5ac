// The op-amp sections: the component values each topology's design
// equations give realise the target (w0, Q, K, notch) exactly, the
// coefficients from the topology's node equations agree with a general
// nodal solution of the circuit, and the equations reproduce the worked
// examples of the application notes.
#include "varnel/filter/active/active_sections.h"
#include "varnel/filter/active/section_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_network.h"

namespace varnel::filter {
namespace {

using Shape = SectionShape;
using Topology = SectionTopology;

struct SectionCase {
    Topology topology;
    SectionTarget target;
};

double rad(double hz) { return 2 * std::numbers::pi * hz; }

const SectionCase kCases[] = {
    {Topology::SallenKeyUnity, {Shape::LowPass, rad(1e3), 0.7071, 0, 1}},
    {Topology::SallenKeyUnity, {Shape::LowPass, rad(3.3e3), 1.8, 0, 0.6}},  // with an input divider
    {Topology::SallenKeyUnity, {Shape::LowPass, rad(250), 0.35, 0, 1}},     // two real poles
    {Topology::SallenKeyUnity, {Shape::HighPass, rad(2e3), 1.3, 0, 1}},
    {Topology::SallenKeyUnity, {Shape::HighPass, rad(2e3), 0.8, 0, 0.25}},
    {Topology::SallenKeyEqual, {Shape::LowPass, rad(1e3), 0.9, 0, 3 - 1 / 0.9}},
    {Topology::SallenKeyEqual, {Shape::HighPass, rad(47e3), 2.5, 0, 3 - 1 / 2.5}},
    {Topology::MultipleFeedback, {Shape::LowPass, rad(1e3), 0.6, 0, 2.5}},
    {Topology::MultipleFeedback, {Shape::LowPass, rad(12e3), 3.1, 0, 0.4}},
    {Topology::MultipleFeedback, {Shape::HighPass, rad(800), 1.1, 0, 1.7}},
    {Topology::MultipleFeedback, {Shape::BandPass, rad(5e3), 8, 0, 3}},
    {Topology::TowThomas, {Shape::LowPass, rad(1e3), 12, 0, 0.2}},
    {Topology::TowThomas, {Shape::HighPass, rad(1e3), 5, 0, 1.5}},
    {Topology::TowThomas, {Shape::BandPass, rad(10e3), 40, 0, 1}},
    {Topology::TowThomas, {Shape::Notch, rad(1e3), 9, rad(1.4e3), 0.3}},  // low-pass notch
    {Topology::TowThomas, {Shape::Notch, rad(1e3), 4, rad(700), 2}},      // high-pass notch
    {Topology::TowThomas, {Shape::Notch, rad(1e3), 0.7, rad(1e3), 1}},    // symmetric notch
    {Topology::FirstOrderRc, {Shape::FirstOrderLowPass, rad(1e3), 0, 0, 1}},
    {Topology::FirstOrderRc, {Shape::FirstOrderHighPass, rad(60), 0, 0, 1}},
    {Topology::FirstOrderRc, {Shape::FirstOrderLowPass, rad(60), 0, 0, 0.9}},
    {Topology::FirstOrderRc, {Shape::FirstOrderHighPass, rad(5e3), 0, 0, 0.3}},
};

TEST(ActiveSections, ComponentValuesRealiseTheTarget) {
    for (const SectionCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.topology) << " shape "
                                          << static_cast<int>(c.target.shape) << " Q " << c.target.q);
        const double farad = startingCapacitor(c.target.poleRadPerS, Series::E6);
        const ActiveSection section = designSection(c.target, c.topology, farad, Series::E6);
        const SectionTarget realised = realisedTarget(section);
        EXPECT_NEAR(realised.poleRadPerS / c.target.poleRadPerS, 1, 1e-9);
        EXPECT_NEAR(realised.q, c.target.q, 1e-9 * std::max(1.0, c.target.q));
        EXPECT_NEAR(realised.gain / c.target.gain, 1, 1e-9);
        if (c.target.shape == Shape::Notch) {
            EXPECT_NEAR(realised.zeroRadPerS / c.target.zeroRadPerS, 1, 1e-9);
        }
        for (const SectionPart& part : section.parts) EXPECT_GT(part.value, 0) << part.name;
    }
}

// The hand-derived coefficients of every topology against the modified
// nodal equations of the same circuit, solved in general.
TEST(ActiveSections, CoefficientsAgreeWithTheNodalSolution) {
    for (const SectionCase& c : kCases) {
        const ActiveSection section = designSection(c.target, c.topology, 10e-9, Series::E6);
        for (const double ratio : {0.1, 0.9, 1.0, 1.3, 20.0}) {
            const std::complex<double> s(0, ratio * c.target.poleRadPerS);
            const auto expected = sectionTransferAt(section, s);
            const auto nodal = solveSection(section, s, 0);
            EXPECT_NEAR(std::abs(nodal - expected), 0, 1e-9 * std::abs(expected) + 1e-12)
                << static_cast<int>(c.topology) << " at " << ratio;
        }
    }
}

// Unity-gain Sallen-Key low-pass as in Texas Instruments' "Op Amps for
// Everyone", chapter on active filters: a1 = 1.0650, b1 = 1.9305 (3-dB
// Chebyshev), fc = 3 kHz, C1 = 22 nF to ground; C2 >= C1 4 b1 / a1^2 gives
// 150 nF, and R1,2 = (a1 C2 -+ sqrt(a1^2 C2^2 - 4 b1 C1 C2)) / (4 pi fc C1 C2).
TEST(ActiveSections, SallenKeyMatchesTheApplicationNoteExample) {
    const double a1 = 1.0650, b1 = 1.9305, fc = 3e3, c1 = 22e-9;
    const double wc = rad(fc);
    const SectionTarget target{Shape::LowPass, wc / std::sqrt(b1), std::sqrt(b1) / a1, 0, 1};
    const ActiveSection section = designSection(target, Topology::SallenKeyUnity, c1, Series::E6);
    const double c2 = section.parts[2].value;
    EXPECT_DOUBLE_EQ(c2, 150e-9);
    const double root = std::sqrt(a1 * a1 * c2 * c2 - 4 * b1 * c1 * c2);
    const double r1 = (a1 * c2 - root) / (4 * std::numbers::pi * fc * c1 * c2);
    const double r2 = (a1 * c2 + root) / (4 * std::numbers::pi * fc * c1 * c2);
    // Our R1 is the input resistor; the pair is symmetric in the equations.
    EXPECT_NEAR(std::min(section.parts[0].value, section.parts[1].value), r1, 1e-9 * r1);
    EXPECT_NEAR(std::max(section.parts[0].value, section.parts[1].value), r2, 1e-9 * r2);
}

// Multiple-feedback low-pass as in the same chapter: gain A0 = -1, second-
// order Butterworth a1 = 1.4142, b1 = 1, fc = 3 kHz, C1 (feedback) = 10 nF;
// C2 >= 4 b1 (1 - A0) C1 / a1^2 (= 40 nF, E6: 47 nF),
// R2 = (a1 C2 - sqrt(a1^2 C2^2 - 4 C1 C2 b1 (1 - A0))) / (4 pi fc C1 C2),
// R1 = R2 / -A0, R3 = b1 / (4 pi^2 fc^2 C1 C2 R2).
TEST(ActiveSections, MultipleFeedbackMatchesTheApplicationNoteExample) {
    const double a1 = std::sqrt(2.0), b1 = 1, fc = 3e3, c1 = 10e-9, a0 = -1;
    const double wc = rad(fc);
    const SectionTarget target{Shape::LowPass, wc / std::sqrt(b1), std::sqrt(b1) / a1, 0, -a0};
    const ActiveSection section = designSection(target, Topology::MultipleFeedback, c1, Series::E6);
    const double c2 = section.parts[1].value;
    EXPECT_DOUBLE_EQ(c2, 47e-9);
    const double pi = std::numbers::pi;
    const double r2 = (a1 * c2 - std::sqrt(a1 * a1 * c2 * c2 - 4 * c1 * c2 * b1 * (1 - a0))) / (4 * pi * fc * c1 * c2);
    const double r1 = r2 / -a0;
    const double r3 = b1 / (4 * pi * pi * fc * fc * c1 * c2 * r2);
    EXPECT_NEAR(section.parts[0].value, r1, 1e-9 * r1);
    EXPECT_NEAR(section.parts[2].value, r2, 1e-9 * r2);
    EXPECT_NEAR(section.parts[3].value, r3, 1e-9 * r3);
}

// The simplest circuit first: a unity-gain Sallen-Key for low- and high-pass
// of Q <= 2 and gain <= 1, multiple feedback up to Q 10 where it can give the
// gain (a band-pass at most Q^2), the Tow-Thomas biquad always last.
TEST(ActiveSections, AutomaticCandidatesFollowShapeQAndGain) {
    using T = Topology;
    const struct {
        SectionTarget target;
        std::vector<Topology> expected;
    } cases[] = {
        {{Shape::LowPass, 1, 0.56, 0, 1}, {T::SallenKeyUnity, T::MultipleFeedback, T::TowThomas}},
        {{Shape::HighPass, 1, 2.0, 0, 0.5}, {T::SallenKeyUnity, T::MultipleFeedback, T::TowThomas}},
        {{Shape::LowPass, 1, 0.7, 0, 3}, {T::MultipleFeedback, T::TowThomas}},
        {{Shape::LowPass, 1, 2.1, 0, 1}, {T::MultipleFeedback, T::TowThomas}},
        {{Shape::LowPass, 1, 11, 0, 1}, {T::TowThomas}},
        {{Shape::BandPass, 1, 10, 0, 1}, {T::MultipleFeedback, T::TowThomas}},
        {{Shape::BandPass, 1, 0.9, 0, 0.8}, {T::MultipleFeedback, T::TowThomas}},
        {{Shape::BandPass, 1, 0.9, 0, 1}, {T::TowThomas}},
        {{Shape::Notch, 1, 0.5, 1, 1}, {T::TowThomas}},
        {{Shape::FirstOrderHighPass, 1, 0, 0, 1}, {T::FirstOrderRc}},
    };
    for (const auto& c : cases) EXPECT_EQ(automaticCandidates(c.target), c.expected) << c.target.q;
}

// An asked circuit is refused for a section only with its reason.
TEST(ActiveSections, ReasonsWhyACircuitCannotRealiseATarget) {
    const struct {
        Topology topology;
        SectionTarget target;
        std::string reason;
    } cases[] = {
        {Topology::MultipleFeedback, {Shape::Notch, 1, 3, 1.2, 1}, "a notch has no multiple-feedback form"},
        {Topology::SallenKeyUnity, {Shape::BandPass, 1, 3, 0, 1}, "a band-pass has no Sallen-Key form"},
        {Topology::SallenKeyUnity, {Shape::LowPass, 1, 1, 0, 2}, "it gives a gain of at most 1 and the section needs 2.0000"},
        {Topology::MultipleFeedback, {Shape::BandPass, 1, 0.5, 0, 1},
         "it gives a gain of at most Q^2 = 0.2500 at Q 0.5000 and the section needs 1.0000"},
        {Topology::SallenKeyEqual, {Shape::LowPass, 1, 0.45, 0, 1},
         "its gain 3 - 1/Q is below 1 at Q 0.4500 (it needs Q >= 0.51)"},
        {Topology::MultipleFeedback, {Shape::FirstOrderLowPass, 1, 0, 0, 1},
         "a first-order section is built as an RC with a follower"},
        {Topology::SallenKeyUnity, {Shape::LowPass, 1, 1, 0, 1.0005}, ""},
        {Topology::TowThomas, {Shape::Notch, 1, 3, 1.2, 40}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(whyNotRealisable(c.topology, c.target), c.reason);
}

}  // namespace
}  // namespace varnel::filter
