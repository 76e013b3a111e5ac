// Checks designed ladders against their tolerance scheme through the
// frequency response of the network itself: chain (ABCD) matrices of the
// elements between the source and load impedances, independent of the
// formulas that produced the elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "filter/design.h"

namespace varnel::filter {
namespace {

using Complex = std::complex<double>;

struct Chain {
    Complex a{1}, b{0}, c{0}, d{1};

    void series(Complex impedance) {
        b += a * impedance;
        d += c * impedance;
    }
    void shunt(Complex admittance) {
        a += b * admittance;
        c += d * admittance;
    }
};

// Impedance of a series arm, admittance of a shunt arm.
Complex armValue(const LadderElement& element, Complex s) {
    const Complex zl = s * element.inductanceHenry;
    const Complex zc = 1.0 / (s * element.capacitanceFarad);
    Complex impedance;
    switch (element.kind) {
        case LadderElementKind::Inductor: impedance = zl; break;
        case LadderElementKind::Capacitor: impedance = zc; break;
        case LadderElementKind::SeriesResonator: impedance = zl + zc; break;
        case LadderElementKind::ParallelResonator: impedance = 1.0 / (1.0 / zl + 1.0 / zc); break;
    }
    return element.arm == Arm::Series ? impedance : 1.0 / impedance;
}

// Loss in dB from the source voltage to the load voltage.
double lossDb(const Ladder& ladder, double frequencyHz) {
    const Complex s(0, 2 * std::numbers::pi * frequencyHz);
    Chain chain;
    for (const LadderElement& element : ladder.elements) {
        if (element.arm == Arm::Series)
            chain.series(armValue(element, s));
        else
            chain.shunt(armValue(element, s));
    }
    const double rs = ladder.sourceOhm, rl = ladder.loadOhm;
    const Complex gain = rl / (chain.a * rl + chain.b + rs * (chain.c * rl + chain.d));
    return -20 * std::log10(std::abs(gain));
}

std::vector<double> logSpaced(double from, double to, int points) {
    std::vector<double> values;
    for (int i = 0; i < points; ++i) values.push_back(from * std::pow(to / from, static_cast<double>(i) / (points - 1)));
    return values;
}

// The pass band, edges included, and the stop-band edges as the order
// estimation moved them.
std::vector<double> passBand(Response response, const std::array<double, 4>& f) {
    switch (response) {
        case Response::LowPass: return logSpaced(f[0] * 1e-3, f[0], 600);
        case Response::HighPass: return logSpaced(f[1], f[1] * 1e3, 600);
        case Response::BandPass: return logSpaced(f[1], f[2], 800);
        case Response::BandReject: break;
    }
    std::vector<double> band = logSpaced(f[0] * 1e-3, f[0], 600);
    const std::vector<double> upper = logSpaced(f[3], f[3] * 1e3, 600);
    band.insert(band.end(), upper.begin(), upper.end());
    return band;
}

std::vector<double> stopBandEdges(Response response, const std::array<double, 4>& f) {
    switch (response) {
        case Response::LowPass: return {f[1]};
        case Response::HighPass: return {f[0]};
        case Response::BandPass: return {f[0], f[3]};
        case Response::BandReject: break;
    }
    return {f[1], f[2]};
}

struct PassiveCase {
    const char* name;
    Approximation approximation;
    Response response;
    LadderForm form;
    double passDb, stopDb;
    std::array<double, 4> edgeHz;
    double sourceOhm;
    int order;  // as the estimator chooses it
};

void PrintTo(const PassiveCase& c, std::ostream* out) { *out << c.name; }

class LadderMeetsScheme : public ::testing::TestWithParam<PassiveCase> {};

TEST_P(LadderMeetsScheme, PassBandLossWithinAndStopBandEdgesBeyondTheScheme) {
    const PassiveCase& c = GetParam();
    Requirements requirements;
    requirements.approximation = c.approximation;
    requirements.response = c.response;
    requirements.passAttenuationDb = -c.passDb;
    requirements.stopAttenuationDb = -c.stopDb;
    requirements.edgeHz = c.edgeHz;
    DesignOptions options;
    options.passive = {c.sourceOhm, c.form};
    const Design result = design(requirements, options);
    ASSERT_EQ(result.order, c.order);
    const Ladder& ladder = std::get<Ladder>(result.result);
    ASSERT_TRUE(isRealisable(ladder));

    std::vector<double> passLoss;
    for (const double f : passBand(c.response, result.estimate.edgeHz)) passLoss.push_back(lossDb(ladder, f));
    const double leastLoss = *std::min_element(passLoss.begin(), passLoss.end());
    const double worstPassLoss = *std::max_element(passLoss.begin(), passLoss.end()) - leastLoss;
    EXPECT_LE(worstPassLoss, c.passDb + 1e-6);
    for (const double f : stopBandEdges(c.response, result.estimate.edgeHz))
        EXPECT_GE(lossDb(ladder, f) - leastLoss, c.stopDb) << "at " << f << " Hz";
}

constexpr auto C = Approximation::Chebyshev;
constexpr auto B = Approximation::Butterworth;
constexpr auto LP = Response::LowPass;
constexpr auto HP = Response::HighPass;
constexpr auto BP = Response::BandPass;
constexpr auto BR = Response::BandReject;
constexpr auto T = LadderForm::T;
constexpr auto Pi = LadderForm::Pi;

INSTANTIATE_TEST_SUITE_P(
    Designs, LadderMeetsScheme,
    ::testing::Values(PassiveCase{"ChebyshevLowPassT", C, LP, T, 1, 40, {1e3, 2e3}, 50, 5},
                      PassiveCase{"ChebyshevLowPassPi", C, LP, Pi, 0.5, 30, {1e3, 1.6e3}, 600, 5},
                      PassiveCase{"ChebyshevLowPassEvenT", C, LP, T, 2, 45, {3e6, 5e6}, 75, 6},
                      PassiveCase{"ButterworthLowPassT", B, LP, T, 1, 40, {1e3, 2e3}, 50, 8},
                      PassiveCase{"ButterworthLowPassPi", B, LP, Pi, 3, 20, {10e6, 25e6}, 50, 3},
                      PassiveCase{"ChebyshevHighPassT", C, HP, T, 0.1, 50, {1e3, 3e3}, 600, 5},
                      PassiveCase{"ChebyshevHighPassPi", C, HP, Pi, 1, 28, {2e3, 4e3}, 50, 4},
                      PassiveCase{"ButterworthHighPassT", B, HP, T, 0.5, 30, {1e6, 4e6}, 50, 4},
                      PassiveCase{"ButterworthHighPassPi", B, HP, Pi, 2, 60, {100e3, 300e3}, 300, 7},
                      PassiveCase{"ChebyshevBandPassT", C, BP, T, 1, 40, {1e3, 2e3, 3e3, 5e3}, 50, 3},
                      PassiveCase{"ChebyshevBandPassPi", C, BP, Pi, 0.5, 50, {10e6, 20e6, 30e6, 60e6}, 50, 4},
                      PassiveCase{"ButterworthBandPassT", B, BP, T, 1, 30, {1e3, 2e3, 3e3, 8e3}, 600, 3},
                      PassiveCase{"ButterworthBandPassPi", B, BP, Pi, 3, 20, {4e3, 5e3, 6e3, 9e3}, 50, 2},
                      PassiveCase{"ChebyshevBandRejectT", C, BR, T, 1, 40, {1e3, 2e3, 3e3, 5e3}, 50, 3},
                      PassiveCase{"ChebyshevBandRejectPi", C, BR, Pi, 0.2, 60, {1e6, 3e6, 4e6, 9e6}, 75, 4},
                      PassiveCase{"ButterworthBandRejectT", B, BR, T, 1, 25, {10e3, 20e3, 30e3, 50e3}, 50, 3},
                      PassiveCase{"ButterworthBandRejectPi", B, BR, Pi, 2, 45, {1e3, 2e3, 3e3, 7e3}, 1000, 4}),
    [](const auto& info) { return std::string(info.param.name) + "_order" + std::to_string(info.param.order); });

}  // namespace
}  // namespace varnel::filter
