// A design's zeros, poles and sections: Butterworth against its closed form,
// the sections multiplying to the function for every response, and the
// transformed function against the ladder's own response. The Python tests
// hold the comparison with scipy for every family, response and order.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/approximation/zeros_poles.h"

namespace varnel::filter {
namespace {

Requirements schemeOf(Approximation approximation, Response response) {
    Requirements r;
    r.approximation = approximation;
    r.response = response;
    r.passAttenuationDb = -0.5;
    r.stopAttenuationDb = -50;
    r.edgeHz = response == Response::LowPass || response == Response::HighPass
                   ? std::array<double, 4>{1e3, 2e3, 0, 0}
                   : std::array<double, 4>{1e3, 2e3, 4e3, 8e3};
    return r;
}

// Butterworth with 0.5 dB at 1 rad/s: poles on the circle of radius
// (10^0.05 - 1)^(-1/2n) at the angles pi (2k + n - 1) / 2n.
TEST(ZerosPoles, ButterworthPolesLieOnTheirCircle) {
    DesignOptions options;
    options.order = 5;
    const Design d = design(schemeOf(Approximation::Butterworth, Response::LowPass), options);
    const ZerosPolesGain zpk = normalisedZerosPolesGain(d);
    const double radius = std::pow(std::pow(10.0, 0.05) - 1, -1.0 / 10);
    ASSERT_EQ(zpk.poles.size(), 5u);
    EXPECT_TRUE(zpk.zeros.empty());
    for (int k = 1; k <= 5; ++k) {
        const std::complex<double> expected = std::polar(radius, std::numbers::pi * (2 * k + 4) / 10);
        double nearest = 1;
        for (const auto& pole : zpk.poles) nearest = std::min(nearest, std::abs(pole - expected));
        EXPECT_LT(nearest, 1e-12) << k;
    }
    EXPECT_NEAR(zpk.gain, std::pow(radius, 5), 1e-12);
}

TEST(ZerosPoles, SectionsMultiplyToTheFunctionTheLadderHas) {
    for (const Response response : {Response::LowPass, Response::HighPass, Response::BandPass, Response::BandReject})
        for (const Approximation family : {Approximation::Chebyshev, Approximation::Elliptic}) {
            const Design d = design(schemeOf(family, response));
            const ZerosPolesGain zpk = transformedZerosPolesGain(d);
            const auto sections = secondOrderSections(zpk);
            EXPECT_EQ(sections.size(), (zpk.poles.size() + 1) / 2);
            const Ladder& ladder = std::get<Ladder>(d.result);
            for (const double hz : {300.0, 1e3, 1.7e3, 2.5e3, 3e3, 5e3, 11e3}) {
                const std::complex<double> s(0, 2 * std::numbers::pi * hz);
                const std::complex<double> h = transferAt(zpk, s);
                EXPECT_NEAR(std::abs(transferAt(sections, s) / h - 1.0), 0, 1e-9) << hz;
                EXPECT_NEAR(std::abs(transfer(ladder, hz)), std::abs(h), 1e-9 * std::max(1.0, std::abs(h))) << hz;
            }
        }
}

}  // namespace
}  // namespace varnel::filter
