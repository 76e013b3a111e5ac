// The step and impulse responses of active cascades (ideal op-amps and
// single-pole op-amps of a finite GBW) and of Sallen-Key chains, in closed
// form from their sections, against scipy.signal.step and impulse on the
// same circuits, whose transfer functions the reference script forms again
// with sympy from the parts and the nodes.

#include "varnel/filter/analysis/active_time_response.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "varnel/filter/analysis/network.h"
#include "tests/filter/analysis/designs.h"
#include "tests/filter/reference/reference_run.h"

namespace varnel::filter {
namespace {

std::string timesText(const std::vector<double>& seconds) {
    std::ostringstream out;
    out.precision(17);
    out << "TIMES";
    for (double t : seconds) out << " " << t;
    out << "\n";
    return out.str();
}

std::string cascadeText(const ActiveCascade& cascade, double w0, double gbwHz) {
    std::ostringstream out;
    out.precision(17);
    out << w0 << " " << gbwHz << "\n";
    for (const ActiveSection& section : cascade.sections) {
        out << "section " << section.outputNode << " " << section.nodeCount << "\n";
        for (const SectionPart& part : section.parts)
            out << (part.kind == PartKind::Resistor ? "R " : "C ") << part.from << " " << part.to << " " << part.value
                << "\n";
        for (const SectionAmplifier& amplifier : section.amplifiers)
            out << "A " << amplifier.plus << " " << amplifier.minus << " " << amplifier.output << "\n";
    }
    return out.str();
}

std::string chainText(const SallenKeyChain& chain, double w0) {
    const ChainNetwork network = networkOf(chain);
    std::ostringstream out;
    out.precision(17);
    out << w0 << " 0\n";
    for (const ChainSectionNetwork& section : network.sections) {
        out << "chain " << network.gain << "\n";
        for (int k = 0; k < section.stepCount; ++k) {
            const ChainStep& step = section.steps[static_cast<std::size_t>(k)];
            out << "step " << (step.shuntToOutput ? 1 : 0) << " " << step.shuntAdmittance.real << " "
                << step.shuntAdmittance.reactance.slope << " " << step.seriesImpedance.real << " "
                << step.seriesImpedance.reactance.inverseSlope << "\n";
        }
    }
    return out.str();
}

// Ours and scipy's at 61 times until the slowest pole has decayed to 1e-4,
// to 1e-6 of the final value (of the largest step where that is 0) and of
// the largest impulse.
void expectScipyAgrees(const PartialFractions& fractions, const std::string& circuit) {
    const double end = decaySeconds(fractions, 1e-4);
    std::vector<double> seconds;
    for (int k = 0; k <= 60; ++k) seconds.push_back(end * k / 60);
    std::istringstream reference(testing::runReferenceScript("active_steps.py", circuit + timesText(seconds)));
    std::vector<double> steps, impulses;
    for (double s, h; reference >> s >> h;) {
        steps.push_back(s);
        impulses.push_back(h);
    }
    ASSERT_EQ(steps.size(), seconds.size());
    double stepScale = std::abs(fractions.dcGain), impulseScale = 0;
    for (double s : steps) stepScale = std::max(stepScale, std::abs(s));
    for (double h : impulses) impulseScale = std::max(impulseScale, std::abs(h));
    for (std::size_t k = 0; k < seconds.size(); ++k) {
        EXPECT_NEAR(stepAt(fractions, seconds[k]), steps[k], 1e-6 * stepScale) << "step at " << seconds[k] << " s";
        EXPECT_NEAR(impulseAt(fractions, seconds[k]), impulses[k], 1e-6 * impulseScale)
            << "impulse at " << seconds[k] << " s";
    }
}

struct CascadeCase {
    std::string name;
    Approximation approximation;
    Response response;
    std::array<double, 4> edgeHz;
    int order;
    double gbwHz;  // 0: ideal op-amps
};

class CascadeSteps : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(CascadeSteps, MatchScipyStepAndImpulse) {
    const CascadeCase& c = GetParam();
    const Requirements requirements = testing::scheme(FilterKind::Active, c.approximation, c.response, -1, -40, c.edgeHz);
    CascadeOptions options;
    options.gbwHz = c.gbwHz;
    const ActiveCascade cascade = designCascade(requirements, estimateOrder(requirements), c.order, options);
    const double w0 = 2 * std::numbers::pi * std::sqrt(c.edgeHz[0] * c.edgeHz[1]);
    expectScipyAgrees(partialFractions(cascade, c.gbwHz), cascadeText(cascade, w0, c.gbwHz));
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, CascadeSteps,
    ::testing::Values(
        CascadeCase{"ButterworthLowPass5", Approximation::Butterworth, Response::LowPass, {1e3, 3e3}, 5, 0},
        CascadeCase{"EllipticLowPass6", Approximation::Elliptic, Response::LowPass, {1e3, 1.5e3}, 6, 0},
        CascadeCase{"ChebyshevHighPass5", Approximation::Chebyshev, Response::HighPass, {1e3, 2e3}, 5, 0},
        CascadeCase{"BesselBandPass4", Approximation::Bessel, Response::BandPass, {500, 900, 1100, 2000}, 2, 0},
        CascadeCase{"InverseChebyshevBandReject4", Approximation::InverseChebyshev, Response::BandReject,
                    {500, 800, 1250, 2000}, 2, 0},
        CascadeCase{"ChebyshevLowPass5Gbw50k", Approximation::Chebyshev, Response::LowPass, {1e3, 2e3}, 5, 50e3},
        CascadeCase{"EllipticBandPass4Gbw1M", Approximation::Elliptic, Response::BandPass, {8e3, 9.5e3, 10.5e3, 12.5e3},
                    2, 1e6}),
    [](const auto& info) { return info.param.name; });

class ChainSteps : public ::testing::TestWithParam<testing::ChainCase> {};

TEST_P(ChainSteps, MatchScipyStepAndImpulse) {
    const Design design = testing::designOf(GetParam());
    const auto& chain = std::get<SallenKeyChain>(design.result);
    const double w0 = 2 * std::numbers::pi * chain.edgeHz;
    expectScipyAgrees(partialFractions(chain), chainText(chain, w0));
}

using testing::ChainCase;
INSTANTIATE_TEST_SUITE_P(
    Chains, ChainSteps,
    ::testing::Values(ChainCase{"ChebyshevHighPass5Gain1_2", Approximation::Chebyshev, Response::HighPass,
                                EqualParts::Capacitors, 5, 1.2, -1},
                      ChainCase{"ButterworthLowPass4Gain2", Approximation::Butterworth, Response::LowPass,
                                EqualParts::Resistors, 4, 2, -3},
                      ChainCase{"BesselHighPass3", Approximation::Bessel, Response::HighPass, EqualParts::Capacitors,
                                3, 1, -3}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace varnel::filter
