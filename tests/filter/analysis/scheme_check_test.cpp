// The scheme check: its frequency grid, and the extremes and margins it
// finds against the closed-form losses at the band edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>
#include <variant>
#include <vector>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/scheme_grid.h"
#include "tests/filter/analysis/designs.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using testing::LadderCase;

const LadderCase kLowPass{"LowPass", Approximation::Chebyshev, Response::LowPass, LadderForm::T, -1, -40, {1e3, 2e3},
                          50};

std::vector<LadderCase> everyResponse() {
    using enum Approximation;
    using enum Response;
    using enum LadderForm;
    return {kLowPass,
            {"HighPass", Chebyshev, HighPass, Pi, -1, -28, {2e3, 4e3}, 50},
            {"BandPass", Chebyshev, BandPass, T, -1, -40, {1e3, 2e3, 3e3, 5e3}, 50},
            {"BandReject", Butterworth, BandReject, Pi, -2, -45, {1e3, 2e3, 3e3, 7e3}, 1000}};
}

double closedFormLossDb(const Design& design, double f) {
    const OrderEstimate& e = design.estimate;
    const double bandForm = (f * f - e.centreHzSquared) / (f * e.bandwidthHz);
    double w = 0;
    switch (design.requirements.response) {
        case Response::LowPass: w = f / e.lowPassEdgeHz; break;
        case Response::HighPass: w = e.lowPassEdgeHz / f; break;
        case Response::BandPass: w = bandForm; break;
        case Response::BandReject: w = 1 / bandForm; break;
    }
    const Requirements& r = design.requirements;
    return -10 * std::log10(testing::lowPassPowerGain(r.approximation, design.order, r.passAttenuationDb, w));
}

class SchemeGridOf : public ::testing::TestWithParam<LadderCase> {};

// Open bands reach two decades beyond their edge.
TEST(SchemeBands, FromTheEdgesAsEntered) {
    using enum Band;
    const std::array<double, 4> f{1e3, 2e3, 3e3, 5e3};
    const auto bands = [&](Response response) {
        std::vector<std::tuple<Band, double, double>> found;
        for (const BandRange& b : schemeBands(testing::scheme(FilterKind::Passive, Approximation::Chebyshev, response,
                                                              -1, -40, f)))
            found.emplace_back(b.band, b.fromHz, b.toHz);
        return found;
    };
    using Bands = std::vector<std::tuple<Band, double, double>>;
    EXPECT_EQ(bands(Response::LowPass), (Bands{{Pass, 10, 1e3}, {Stop, 2e3, 200e3}}));
    EXPECT_EQ(bands(Response::HighPass), (Bands{{Stop, 10, 1e3}, {Pass, 2e3, 200e3}}));
    EXPECT_EQ(bands(Response::BandPass), (Bands{{Stop, 10, 1e3}, {Pass, 2e3, 3e3}, {Stop, 5e3, 500e3}}));
    EXPECT_EQ(bands(Response::BandReject), (Bands{{Pass, 10, 1e3}, {Stop, 2e3, 3e3}, {Pass, 5e3, 500e3}}));
}

// Every band sampled from edge to edge exactly, ascending, denser for a
// higher order.
TEST_P(SchemeGridOf, HoldsEveryEdgeInAscendingOrder) {
    const Requirements requirements = testing::requirementsOf(GetParam());
    std::size_t lastCount = 0;
    for (const int order : {1, 4, 10}) {
        const SchemeGrid grid = schemeGrid(requirements, order, {});
        const auto ranges = schemeBands(requirements);
        std::size_t count = 0;
        for (const BandRange& range : ranges) {
            std::vector<double> hz;
            for (const BandGrid& band : grid.bands)
                if (band.hz.front() >= range.fromHz && band.hz.back() <= range.toHz) {
                    EXPECT_EQ(band.band, range.band);
                    hz.insert(hz.end(), band.hz.begin(), band.hz.end());
                }
            ASSERT_FALSE(hz.empty()) << range.fromHz;
            EXPECT_EQ(hz.front(), range.fromHz);
            EXPECT_EQ(hz.back(), range.toHz);
            EXPECT_TRUE(std::is_sorted(hz.begin(), hz.end()));
            count += hz.size();
        }
        EXPECT_GT(count, lastCount) << order;
        lastCount = count;
    }
}

// The worst pass-band loss lies at a pass edge and the least stop-band loss
// at a stop edge as entered (the design may have moved one inwards).
TEST_P(SchemeGridOf, FindsTheClosedFormLossesAtTheEdges) {
    const Design design = testing::designOf(GetParam());
    double worstPass = 0, leastStop = 1e300, leastStopHz = 0;
    for (const BandRange& band : schemeBands(design.requirements)) {
        for (const double edge : {band.fromHz, band.toHz}) {
            const double loss = closedFormLossDb(design, edge);
            if (band.band == Band::Pass) worstPass = std::max(worstPass, loss);
            if (band.band == Band::Stop && loss < leastStop) std::tie(leastStop, leastStopHz) = std::pair{loss, edge};
        }
    }
    {
        const SchemeCheck check = checkScheme(std::get<Ladder>(design.result), design.requirements);
        EXPECT_NEAR(check.worstPassAttenuationDb, worstPass, 1e-9);
        EXPECT_NEAR(check.leastStopAttenuationDb, leastStop, 1e-7);
        EXPECT_NEAR(check.passMarginDb, std::abs(design.requirements.passAttenuationDb) - worstPass, 1e-9);
        EXPECT_NEAR(check.stopMarginDb, leastStop - std::abs(design.requirements.stopAttenuationDb), 1e-7);
        EXPECT_EQ(check.leastStopHz, leastStopHz);
        EXPECT_TRUE(check.passes);
    }
}

INSTANTIATE_TEST_SUITE_P(Responses, SchemeGridOf, ::testing::ValuesIn(everyResponse()),
                         [](const ::testing::TestParamInfo<LadderCase>& info) { return info.param.name; });

// A Chebyshev design meets its pass band exactly at the edge (margin 0)
// and exceeds its stop band: T5(2) gives 45.31 dB at 2 kHz.
TEST(SchemeCheck, ChebyshevLowPassAtItsLimits) {
    const SchemeCheck check = checkScheme(std::get<Ladder>(testing::designOf(kLowPass).result),
                                          testing::requirementsOf(kLowPass));
    EXPECT_DOUBLE_EQ(check.passLimitDb, 1);
    EXPECT_DOUBLE_EQ(check.stopLimitDb, 40);
    EXPECT_NEAR(check.passMarginDb, 0, 1e-9);
    EXPECT_DOUBLE_EQ(check.leastStopHz, 2e3);
    EXPECT_NEAR(check.leastStopAttenuationDb, 45.3060, 1e-4);
    EXPECT_TRUE(check.passes);
}

struct OtherLimits {
    const char* name;
    std::optional<double> passDb, stopDb;
    bool passes;
    double passMarginDb, stopMarginDb;
};

class CheckAgainst : public ::testing::TestWithParam<OtherLimits> {};

TEST_P(CheckAgainst, LimitsOtherThanDesignedFor) {
    const OtherLimits& limits = GetParam();
    CheckOptions options;
    options.checkPassDb = limits.passDb;
    options.checkStopDb = limits.stopDb;
    const SchemeCheck check = checkScheme(std::get<Ladder>(testing::designOf(kLowPass).result),
                                          testing::requirementsOf(kLowPass), options);
    EXPECT_EQ(check.passes, limits.passes);
    EXPECT_NEAR(check.passMarginDb, limits.passMarginDb, 1e-4);
    EXPECT_NEAR(check.stopMarginDb, limits.stopMarginDb, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, CheckAgainst,
    ::testing::Values(OtherLimits{"Designed", std::nullopt, std::nullopt, true, 0, 5.3060},
                      OtherLimits{"LooserPassBand", -1.5, std::nullopt, true, 0.5, 5.3060},
                      OtherLimits{"StricterPassBand", -0.5, std::nullopt, false, -0.5, 5.3060},
                      OtherLimits{"StricterStopBand", std::nullopt, -50, false, 0, -4.6940},
                      OtherLimits{"SignIgnored", 1.5, 45, true, 0.5, 0.3060}),
    [](const ::testing::TestParamInfo<OtherLimits>& info) { return info.param.name; });

// Active chains are judged from their largest pass-band gain: A^m for odd
// orders and Butterworth, 1 dB above it for an even-order Chebyshev chain,
// whose gain is A^m at DC (or infinity). Each loses the entered 1 dB at the
// pass-band edge and no more.
TEST(SchemeCheck, ActiveChainsMeetTheirSchemes) {
    for (const testing::ChainCase& c :
         {testing::ChainCase{"", Approximation::Chebyshev, Response::HighPass, EqualParts::Capacitors, 5, 1.2},
          testing::ChainCase{"", Approximation::Butterworth, Response::LowPass, EqualParts::Resistors, 6, 1.5},
          testing::ChainCase{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 4, 1},
          testing::ChainCase{"", Approximation::Chebyshev, Response::HighPass, EqualParts::Capacitors, 6, 1}}) {
        const Design design = testing::designOf(c);
        const SchemeCheck check = checkScheme(std::get<SallenKeyChain>(design.result), design.requirements);
        const bool evenChebyshev = c.approximation == Approximation::Chebyshev && c.order % 2 == 0;
        EXPECT_NEAR(check.referenceLossDb, evenChebyshev ? -1 : 0, 1e-6) << c.order;
        EXPECT_TRUE(check.passes) << c.order;
        EXPECT_NEAR(check.worstPassAttenuationDb, 1, 1e-6) << c.order;
        EXPECT_DOUBLE_EQ(check.worstPassHz, c.response == Response::LowPass ? 1000 : 3000);
        EXPECT_DOUBLE_EQ(check.leastStopHz, c.response == Response::LowPass ? 3000 : 1000);
    }
}

}  // namespace
}  // namespace varnel::filter

namespace varnel::filter {
namespace {

// With single-pole op-amps the largest pass-band gain, which every loss is
// taken from, lies anywhere: on a ripple, at DC, or beyond a high-pass
// band's checked window where the op-amps' roll-off turns the gain down
// again. A brute search of a million frequencies over the pass band and
// four decades beyond it finds the same gain to 1e-6 dB.
TEST(SchemeCheck, ReferenceGainWithFiniteGainBandwidthAsADenseSearchFindsIt) {
    using namespace varnel::filter::testing;
    struct GbwCase {
        const char* name;
        Requirements requirements;
        double gbwHz;
    };
    const std::vector<GbwCase> cases{
        {"ChebyshevLowPass", scheme(A, C, LP, -0.5, -40, {10e3, 25e3}), 1e6},
        {"ChebyshevHighPass", scheme(A, C, HP, -1, -40, {4e3, 10e3}), 3e6},
        {"EllipticBandPass", scheme(A, Approximation::Elliptic, BP, -0.5, -40, {5e3, 9e3, 11e3, 20e3}), 10e6},
    };
    for (const GbwCase& c : cases) {
        const OrderEstimate estimate = estimateOrder(c.requirements);
        CascadeOptions options;
        options.gbwHz = c.gbwHz;
        const ActiveCascade cascade = designCascade(c.requirements, estimate, estimate.order, options);
        const CascadeNetwork network = networkOf(cascade);
        const auto bands = schemeBands(c.requirements);
        double fromHz = HUGE_VAL, toHz = 0;
        for (const BandRange& band : bands)
            if (band.band == Band::Pass) fromHz = std::min(fromHz, band.fromHz), toHz = std::max(toHz, band.toHz);
        if (bands.front().band == Band::Pass) fromHz *= 1e-4;
        if (bands.back().band == Band::Pass) toHz *= 1e4;
        constexpr int kDense = 1'000'000;
        double least = HUGE_VAL;
        const double step = std::log(toHz / fromHz) / (kDense - 1);
        std::array<AngularFrequency, kFrequencyBlock> at;
        for (int i = 0; i < kDense; i += static_cast<int>(kFrequencyBlock)) {
            for (std::size_t k = 0; k < kFrequencyBlock; ++k)
                at[k] = angularFrequency(fromHz * std::exp(step * std::min(i + static_cast<int>(k), kDense - 1)));
            for (const double ratio : lossPowerRatios(network, at.data())) least = std::min(least, ratio);
        }
        const double denseDb = 10 * std::log10(least);
        EXPECT_NEAR(checkScheme(cascade, c.requirements).referenceLossDb, denseDb, 1e-6) << c.name;
    }
}

}  // namespace
}  // namespace varnel::filter
