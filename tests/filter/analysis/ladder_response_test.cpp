// The ladder's response from its element values against the closed form of
// the approximation it was designed for, |H|^2 = 1 / (1 + eps^2 F^2(W)),
// after the frequency transformation of its response type.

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

using testing::LadderCase;

// W of the equivalent normalised low-pass at f: LP f/fc, HP fc/f,
// BP (f^2 - f0^2) / (f B), BR the inverse of the band-pass form.
double normalisedFrequency(Response response, const OrderEstimate& estimate, double f) {
    const double bandForm = (f * f - estimate.centreHzSquared) / (f * estimate.bandwidthHz);
    switch (response) {
        case Response::LowPass: return f / estimate.lowPassEdgeHz;
        case Response::HighPass: return estimate.lowPassEdgeHz / f;
        case Response::BandPass: return bandForm;
        case Response::BandReject: return 1 / bandForm;
    }
    return 0;
}

class LadderResponse : public ::testing::TestWithParam<LadderCase> {};

TEST_P(LadderResponse, EqualsTheClosedFormOfItsApproximation) {
    const LadderCase& c = GetParam();
    const Design design = testing::designOf(c);
    const Ladder& ladder = std::get<Ladder>(design.result);
    const bool bandFilter = c.response == Response::BandPass || c.response == Response::BandReject;
    const double lastEdge = bandFilter ? c.edgeHz[3] : c.edgeHz[1];
    const std::vector<double> frequencies = logSpacedHz(c.edgeHz[0] / 10, lastEdge * 10, 301);
    const std::vector<ResponsePoint> points = response(ladder, frequencies);
    ASSERT_EQ(points.size(), frequencies.size());
    for (const ResponsePoint& point : points) {
        const double w = normalisedFrequency(c.response, design.estimate, point.frequencyHz);
        const double expected = testing::lowPassPowerGain(c.approximation, design.order, c.passDb, w);
        EXPECT_NEAR(std::pow(10, -point.attenuationDb / 10), expected, 1e-9 * expected)
            << "at " << point.frequencyHz << " Hz, order " << design.order;
    }
}

// Every response type, T and Pi, both approximations, odd and even orders.
std::vector<LadderCase> ladderCases() {
    using enum Approximation;
    using enum Response;
    using enum LadderForm;
    return {
        {"ChebyshevLowPassT", Chebyshev, LowPass, T, -1, -40, {1e3, 2e3}, 50},
        {"ChebyshevLowPassPiEven", Chebyshev, LowPass, Pi, -0.5, -30, {1e3, 1.6e3}, 600, 6},
        {"ChebyshevLowPassOrderOne", Chebyshev, LowPass, T, -1, -40, {1e3, 2e3}, 50, 1},
        {"ButterworthLowPassT", Butterworth, LowPass, T, -1, -40, {1e3, 2e3}, 50},
        {"ButterworthLowPassPi", Butterworth, LowPass, Pi, -3, -20, {10e6, 25e6}, 50},
        {"ChebyshevHighPassT", Chebyshev, HighPass, T, -0.1, -50, {1e3, 3e3}, 600},
        {"ChebyshevHighPassPiEven", Chebyshev, HighPass, Pi, -1, -28, {2e3, 4e3}, 50},
        {"ButterworthHighPassT", Butterworth, HighPass, T, -0.5, -30, {1e6, 4e6}, 50},
        {"ButterworthHighPassPi", Butterworth, HighPass, Pi, -2, -60, {100e3, 300e3}, 300},
        {"ChebyshevBandPassT", Chebyshev, BandPass, T, -1, -40, {1e3, 2e3, 3e3, 5e3}, 50},
        {"ChebyshevBandPassPiEven", Chebyshev, BandPass, Pi, -0.5, -50, {10e6, 20e6, 30e6, 60e6}, 50},
        {"ButterworthBandPassT", Butterworth, BandPass, T, -1, -30, {1e3, 2e3, 3e3, 8e3}, 600},
        {"ButterworthBandPassPi", Butterworth, BandPass, Pi, -3, -20, {4e3, 5e3, 6e3, 9e3}, 50},
        {"ChebyshevBandRejectT", Chebyshev, BandReject, T, -1, -40, {1e3, 2e3, 3e3, 5e3}, 50},
        {"ChebyshevBandRejectPiEven", Chebyshev, BandReject, Pi, -0.2, -60, {1e6, 3e6, 4e6, 9e6}, 75},
        {"ButterworthBandRejectT", Butterworth, BandReject, T, -1, -25, {10e3, 20e3, 30e3, 50e3}, 50},
        {"ButterworthBandRejectPi", Butterworth, BandReject, Pi, -2, -45, {1e3, 2e3, 3e3, 7e3}, 1000},
        testing::bandPassOfOrderTen(),
    };
}

INSTANTIATE_TEST_SUITE_P(
    Designs, LadderResponse, ::testing::ValuesIn(ladderCases()),
    [](const ::testing::TestParamInfo<LadderCase>& info) { return info.param.name; });

// One series inductor between Rs and Rl: H = 2 sqrt(Rs Rl) / (Rs + Rl + j w L),
// phase -atan(w L / (Rs + Rl)), delay L (Rs + Rl) / ((Rs + Rl)^2 + (w L)^2).
TEST(LadderResponse, SingleInductorHasTheClosedFormPhaseAndDelay) {
    Ladder ladder;
    ladder.sourceOhm = 50;
    ladder.loadOhm = 200;
    ladder.elements.push_back({1, Arm::Series, LadderElementKind::Inductor, 10e-3, 0});
    const std::vector<double> frequencies{100, 3979, 2e5};
    const std::vector<ResponsePoint> points = response(ladder, frequencies);
    for (const ResponsePoint& point : points) {
        const double wl = 2 * std::numbers::pi * point.frequencyHz * 10e-3;
        const std::complex<double> h = 2 * std::sqrt(50.0 * 200) / std::complex<double>(250, wl);
        EXPECT_NEAR(point.attenuationDb, -20 * std::log10(std::abs(h)), 1e-12);
        EXPECT_NEAR(point.phaseRad, -std::atan(wl / 250), 1e-12);
        EXPECT_NEAR(point.groupDelaySeconds, 10e-3 * 250 / (250 * 250 + wl * wl), 1e-15);
    }
    EXPECT_NEAR(std::abs(transfer(ladder, 100)), std::pow(10, -points[0].attenuationDb / 20), 1e-12);
}

// A Butterworth low-pass of order n with poles on the circle of radius wp
// delays low frequencies by sum(-sigma_k) / wp = 1 / (sin(pi / 2n) wp); the
// adapted ladder has wp = 2 pi fc eps^(-1/n).
TEST(LadderResponse, ButterworthGroupDelayAtLowFrequencies) {
    for (const int order : {3, 8}) {
        LadderCase c{"", Approximation::Butterworth, Response::LowPass, LadderForm::Pi, -1, -40, {1e3, 2e3}, 50, order};
        const Ladder ladder = std::get<Ladder>(testing::designOf(c).result);
        const double epsilon = std::sqrt(std::pow(10, 0.1) - 1);
        const double poleRadius = 2 * std::numbers::pi * 1e3 * std::pow(epsilon, -1.0 / order);
        const double expected = 1 / (std::sin(std::numbers::pi / (2 * order)) * poleRadius);
        const std::vector<double> lowFrequency{1e-2};
        EXPECT_NEAR(response(ladder, lowFrequency)[0].groupDelaySeconds, expected, 1e-9 * expected) << order;
    }
}

// The delay from the derivative carried through the network equations
// against the phase's central difference, across a band-pass and a
// band-reject ladder where the delay varies most.
TEST(LadderResponse, GroupDelayIsTheSlopeOfThePhase) {
    for (const LadderCase& c : {testing::bandPassOfOrderTen(),
                                LadderCase{"", Approximation::Chebyshev, Response::BandReject, LadderForm::T, -1, -40,
                                           {1e3, 2e3, 3e3, 5e3}, 50}}) {
        const Ladder ladder = std::get<Ladder>(testing::designOf(c).result);
        for (const ResponsePoint& point : response(ladder, logSpacedHz(c.edgeHz[0], c.edgeHz[3], 41))) {
            const double slope = testing::phaseSlopeSeconds(ladder, point.frequencyHz);
            EXPECT_NEAR(point.groupDelaySeconds, slope, 1e-6 * std::abs(slope) + 1e-15) << point.frequencyHz;
        }
    }
}

}  // namespace
}  // namespace varnel::filter

namespace varnel::filter {
namespace {

// Evenly on the logarithmic axis, both ends exactly as given.
TEST(LogSpacedHz, DecadesAndEnds) {
    const std::vector<double> decades = logSpacedHz(1, 1000, 4);
    ASSERT_EQ(decades.size(), 4u);
    EXPECT_EQ(decades.front(), 1);
    EXPECT_NEAR(decades[1], 10, 1e-12);
    EXPECT_NEAR(decades[2], 100, 1e-11);
    EXPECT_EQ(decades.back(), 1000);
    EXPECT_EQ(logSpacedHz(3, 7, 1), std::vector<double>{3});
    EXPECT_TRUE(logSpacedHz(3, 7, 0).empty());
    const std::vector<double> halves = logSpacedHz(50, 200, 5);  // steps of sqrt(2)
    for (std::size_t i = 1; i < halves.size(); ++i) EXPECT_NEAR(halves[i] / halves[i - 1], std::sqrt(2.0), 1e-12);
}

}  // namespace
}  // namespace varnel::filter
