// The Sallen-Key chain's response from its element values (node equations,
// ideal amplifiers) against the response of the target polynomial it was
// solved for: Butterworth 1 / (1 + W^2n) about the frequency that
// denormalises the targets, Chebyshev with the entered ripple.

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <variant>
#include <vector>

#include "filter/analysis/response.h"
#include "tests/filter/analysis/designs.h"

namespace varnel::filter {
namespace {

using testing::ChainCase;

// |H / A^m|^2 of the target: 0 dB at DC (low-pass) or infinity (high-pass),
// where an even-order Chebyshev response lies at the bottom of its ripple.
// Butterworth targets have their poles on the unit circle (eps = 1).
double targetPowerGain(const ChainCase& c, const SallenKeyChain& chain, double f) {
    const double w = c.response == Response::LowPass ? f / chain.edgeHz : chain.edgeHz / f;
    const double passDb = c.approximation == Approximation::Butterworth ? -10 * std::log10(2.0) : c.passDb;
    return testing::lowPassPowerGain(c.approximation, c.order, passDb, w) /
           testing::lowPassPowerGain(c.approximation, c.order, passDb, 0);
}

class ChainResponse : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainResponse, EqualsItsTargetPolynomial) {
    const ChainCase& c = GetParam();
    const Design design = testing::designOf(c);
    ASSERT_TRUE(std::holds_alternative<SallenKeyChain>(design.result));
    const SallenKeyChain& chain = std::get<SallenKeyChain>(design.result);
    for (const ResponsePoint& point : response(chain, logSpacedHz(30, 30e3, 121))) {
        const double expected = targetPowerGain(c, chain, point.frequencyHz);
        EXPECT_NEAR(std::pow(10, -point.attenuationDb / 10), expected, 1e-7 * expected) << point.frequencyHz << " Hz";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ChainResponse,
    ::testing::Values(
        ChainCase{"ButterworthLowPass2EqualCGain2", Approximation::Butterworth, Response::LowPass, EqualParts::Capacitors, 2, 2},
        ChainCase{"ButterworthLowPass3EqualR", Approximation::Butterworth, Response::LowPass, EqualParts::Resistors, 3},
        ChainCase{"ButterworthLowPass6EqualCGain2", Approximation::Butterworth, Response::LowPass, EqualParts::Capacitors, 6, 2},
        ChainCase{"ButterworthHighPass4EqualRGain2", Approximation::Butterworth, Response::HighPass, EqualParts::Resistors, 4, 2},
        ChainCase{"ButterworthHighPass5EqualC", Approximation::Butterworth, Response::HighPass, EqualParts::Capacitors, 5},
        ChainCase{"ChebyshevLowPass2Gain2", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 2, 2},
        ChainCase{"ChebyshevLowPass4EqualCGain2", Approximation::Chebyshev, Response::LowPass, EqualParts::Capacitors, 4, 2, -0.5},
        ChainCase{"ChebyshevLowPass5EqualR", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 5},
        ChainCase{"ChebyshevHighPass3EqualC", Approximation::Chebyshev, Response::HighPass, EqualParts::Capacitors, 3},
        ChainCase{"ChebyshevHighPass6EqualRGain2", Approximation::Chebyshev, Response::HighPass, EqualParts::Resistors, 6, 2, -2}),
    [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// H / A^m -> 1 in the pass band far from the edge, whatever the gain.
TEST(ChainResponse, IsRelativeToThePassBandGain) {
    const ChainCase c{"", Approximation::Butterworth, Response::LowPass, EqualParts::Resistors, 4, 1.5};
    const SallenKeyChain chain = std::get<SallenKeyChain>(testing::designOf(c).result);
    const std::complex<double> h = transfer(chain, 1e-6);
    EXPECT_NEAR(std::abs(h), 1, 1e-12);
    EXPECT_NEAR(std::arg(h), 0, 1e-6);
}

// The derivative carried through the node equations against the phase's
// central difference.
TEST(ChainResponse, GroupDelayIsTheSlopeOfThePhase) {
    const ChainCase c{"", Approximation::Chebyshev, Response::HighPass, EqualParts::Capacitors, 5};
    const SallenKeyChain chain = std::get<SallenKeyChain>(testing::designOf(c).result);
    for (const ResponsePoint& point : response(chain, logSpacedHz(300, 10e3, 31))) {
        const double step = point.frequencyHz * 1e-6;
        const std::complex<double> ratio = transfer(chain, point.frequencyHz + step) / transfer(chain, point.frequencyHz - step);
        const double slope = -std::arg(ratio) / (2 * std::numbers::pi * 2 * step);
        EXPECT_NEAR(point.groupDelaySeconds, slope, 1e-6 * std::abs(slope) + 1e-12) << point.frequencyHz;
    }
}

// Poles on the circle of radius wref: the delay at DC is
// 1 / (sin(pi / 2n) wref), wref = 2 pi edgeHz.
TEST(ChainResponse, ButterworthGroupDelayAtLowFrequencies) {
    const ChainCase c{"", Approximation::Butterworth, Response::LowPass, EqualParts::Resistors, 5};
    const SallenKeyChain chain = std::get<SallenKeyChain>(testing::designOf(c).result);
    const double expected = 1 / (std::sin(std::numbers::pi / 10) * 2 * std::numbers::pi * chain.edgeHz);
    const std::vector<double> lowFrequency{1e-2};
    EXPECT_NEAR(response(chain, lowFrequency)[0].groupDelaySeconds, expected, 1e-7 * expected);
}

}  // namespace
}  // namespace varnel::filter
