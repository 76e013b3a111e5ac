// The step and impulse responses of ladders in closed form (residues at
// the poles of the ladder's transfer function) against scipy.signal.step and
// impulse on the same ladder, whose transfer function the reference script
// builds again from the element values with numpy; and the figures of a
// Butterworth step against the published value of its overshoot.

#include "varnel/filter/analysis/time_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tests/filter/analysis/designs.h"
#include "tests/filter/reference/reference_run.h"

namespace varnel::filter {
namespace {

const char* kindWord(LadderElementKind kind) {
    switch (kind) {
        case LadderElementKind::Inductor: return "l";
        case LadderElementKind::Capacitor: return "c";
        case LadderElementKind::SeriesResonator: return "sr";
        default: return "pr";
    }
}

const char* joiningWord(Joining joining) {
    switch (joining) {
        case Joining::Series: return "series";
        case Joining::Parallel: return "parallel";
        default: return "single";
    }
}

// The reference script's input: the arms from the source, then the times.
std::string ladderText(const Ladder& ladder, double w0, const std::vector<double>& seconds) {
    std::ostringstream out;
    out.precision(17);
    out << w0 << " " << ladder.sourceOhm << " " << ladder.loadOhm << "\n";
    for (std::size_t k = 0; k < ladder.elements.size();) {
        const LadderElement& first = ladder.elements[k];
        out << (first.arm == Arm::Series ? "series " : "shunt ") << joiningWord(first.joining);
        for (; k < ladder.elements.size() && ladder.elements[k].index == first.index; ++k)
            out << " " << ladder.elements[k].inductanceHenry << " " << ladder.elements[k].capacitanceFarad << " "
                << kindWord(ladder.elements[k].kind);
        out << "\n";
    }
    out << "TIMES";
    for (double t : seconds) out << " " << t;
    out << "\n";
    return out.str();
}

class LadderSteps : public ::testing::TestWithParam<testing::LadderCase> {};

TEST_P(LadderSteps, MatchScipyStepAndImpulse) {
    const Design design = testing::designOf(GetParam());
    const auto& ladder = std::get<Ladder>(design.result);
    const PartialFractions fractions = partialFractions(ladder);
    const double end = decaySeconds(fractions, 1e-4);
    std::vector<double> seconds;
    for (int k = 0; k <= 60; ++k) seconds.push_back(end * k / 60);
    const auto& edges = GetParam().edgeHz;
    const double w0 = 2 * std::numbers::pi * std::sqrt(edges[0] * edges[1]);
    std::istringstream reference(
        testing::runReferenceScript("ladder_steps.py", ladderText(ladder, w0, seconds)));
    std::vector<double> steps, impulses;
    for (double s, h; reference >> s >> h;) {
        steps.push_back(s);
        impulses.push_back(h);
    }
    ASSERT_EQ(steps.size(), seconds.size());
    // The final value of a low-pass or band-reject; the pass-band gain of 1
    // (a matched ladder's) otherwise.
    const double stepScale = std::max(std::abs(fractions.dcGain), 1.0);
    double impulseScale = 0;
    for (double h : impulses) impulseScale = std::max(impulseScale, std::abs(h));
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        EXPECT_NEAR(stepAt(fractions, seconds[k]), steps[k], 1e-6 * stepScale) << "step at " << seconds[k] << " s";
        EXPECT_NEAR(impulseAt(fractions, seconds[k]), impulses[k], 1e-6 * impulseScale)
            << "impulse at " << seconds[k] << " s";
    }
}

using testing::LadderCase;
INSTANTIATE_TEST_SUITE_P(
    Families, LadderSteps,
    ::testing::Values(
        LadderCase{"ButterworthLowPass3", Approximation::Butterworth, Response::LowPass, LadderForm::T, -3, -20,
                   {1e3, 2e3}, 50, 3},
        LadderCase{"ChebyshevLowPass5Pi", Approximation::Chebyshev, Response::LowPass, LadderForm::Pi, -1, -40,
                   {1e3, 2e3}, 50, 5},
        LadderCase{"ChebyshevLowPass4", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -0.5, -30,
                   {1e3, 2e3}, 50, 4},
        LadderCase{"BesselLowPass5", Approximation::Bessel, Response::LowPass, LadderForm::T, -3, -20, {1e3, 3e3}, 50, 5},
        LadderCase{"LegendreLowPass4", Approximation::Legendre, Response::LowPass, LadderForm::T, -1, -30,
                   {1e3, 2e3}, 50, 4},
        LadderCase{"EllipticLowPass5", Approximation::Elliptic, Response::LowPass, LadderForm::T, -0.5, -50,
                   {1e3, 1.5e3}, 50, 5},
        LadderCase{"InverseChebyshevLowPass6", Approximation::InverseChebyshev, Response::LowPass, LadderForm::T, -1,
                   -40, {1e3, 2e3}, 50, 6},
        LadderCase{"ChebyshevHighPass5", Approximation::Chebyshev, Response::HighPass, LadderForm::T, -1, -40,
                   {1e3, 2e3}, 50, 5},
        LadderCase{"EllipticHighPass3", Approximation::Elliptic, Response::HighPass, LadderForm::Pi, -1, -30,
                   {1e3, 2e3}, 75, 3},
        LadderCase{"ButterworthBandPass6", Approximation::Butterworth, Response::BandPass, LadderForm::T, -3, -30,
                   {8e5, 9.5e5, 1.05e6, 1.25e6}, 50, 3},
        LadderCase{"EllipticBandPass6", Approximation::Elliptic, Response::BandPass, LadderForm::T, -1, -40,
                   {8e5, 9.5e5, 1.05e6, 1.25e6}, 50, 3},
        LadderCase{"ChebyshevBandReject6", Approximation::Chebyshev, Response::BandReject, LadderForm::T, -1, -30,
                   {800, 950, 1050, 1250}, 50, 3}),
    [](const auto& info) { return info.param.name; });

// Butterworth of order 4 with its 3-dB edge at 1 rad/s: the step overshoots
// by 10.8 % (Zverev, Handbook of Filter Synthesis; Williams and Taylor,
// Electronic Filter Design Handbook, the Butterworth step-response curves).
// The delay, rise and settling times are checked against scipy above.
TEST(StepFigures, ButterworthOfOrderFourOvershootsAsPublished) {
    const LadderCase c{"ButterworthLowPass4", Approximation::Butterworth, Response::LowPass, LadderForm::T, -3.0103, -30,
                       {1 / (2 * std::numbers::pi), 2 / (2 * std::numbers::pi)}, 1, 4};
    const Design design = testing::designOf(c);
    const auto figures = stepFigures(partialFractions(std::get<Ladder>(design.result)));
    ASSERT_TRUE(figures);
    EXPECT_NEAR(figures->overshootPercent, 10.8, 0.05);
    EXPECT_NEAR(figures->finalValue, 1.0, 1e-9);  // a matched ladder passes DC whole
    EXPECT_GT(figures->settle01Seconds, figures->settle1Seconds);
    EXPECT_GT(figures->settle1Seconds, figures->delaySeconds);
}

}  // namespace
}  // namespace varnel::filter
