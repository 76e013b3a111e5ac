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

#include "varnel/filter/analysis/response.h"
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

// Both responses and approximations, orders 2 to 6, both kinds of equal
// parts, gains 1 and 2 (equal capacitors in a low-pass and equal resistors
// in a high-pass need gain 2 for these poles).
std::vector<ChainCase> chainCases() {
    using enum Approximation;
    using enum Response;
    using enum EqualParts;
    return {
        {"ButterworthLowPass2EqualCGain2", Butterworth, LowPass, Capacitors, 2, 2},
        {"ButterworthLowPass3EqualR", Butterworth, LowPass, Resistors, 3},
        {"ButterworthLowPass6EqualCGain2", Butterworth, LowPass, Capacitors, 6, 2},
        {"ButterworthHighPass4EqualRGain2", Butterworth, HighPass, Resistors, 4, 2},
        {"ButterworthHighPass5EqualC", Butterworth, HighPass, Capacitors, 5},
        {"ChebyshevLowPass2Gain2", Chebyshev, LowPass, Resistors, 2, 2},
        {"ChebyshevLowPass4EqualCGain2", Chebyshev, LowPass, Capacitors, 4, 2, -0.5},
        {"ChebyshevLowPass5EqualR", Chebyshev, LowPass, Resistors, 5},
        {"ChebyshevHighPass3EqualC", Chebyshev, HighPass, Capacitors, 3},
        {"ChebyshevHighPass6EqualRGain2", Chebyshev, HighPass, Resistors, 6, 2, -2},
    };
}

INSTANTIATE_TEST_SUITE_P(
    Designs, ChainResponse, ::testing::ValuesIn(chainCases()),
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
        const double slope = testing::phaseSlopeSeconds(chain, point.frequencyHz);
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
