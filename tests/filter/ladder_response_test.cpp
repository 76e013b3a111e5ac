// Checks designed ladders against their tolerance scheme through the
// response of the network itself (filter::response, tested on its own
// against the closed forms and ngspice), independent of the formulas that
// produced the elements.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/design.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

// The pass band, edges included, and the stop-band edges as the order
// estimation moved them.
std::vector<double> passBand(Response response, const std::array<double, 4>& f) {
    // Low-pass bands span three decades below the edge and high-pass bands three decades above,
    // with 600 points each. Band-pass uses 800 points between the inner edges.
    switch (response) {
        case Response::LowPass: return logSpacedHz(f[0] * 1e-3, f[0], 600);
        case Response::HighPass: return logSpacedHz(f[1], f[1] * 1e3, 600);
        case Response::BandPass: return logSpacedHz(f[1], f[2], 800);
        // break leaves the switch for the two-band band-reject case below.
        case Response::BandReject: break;
    }
    // Band-reject samples both outer pass bands, three decades each, giving 1200 points together.
    std::vector<double> band = logSpacedHz(f[0] * 1e-3, f[0], 600);
    const std::vector<double> upper = logSpacedHz(f[3], f[3] * 1e3, 600);
    band.insert(band.end(), upper.begin(), upper.end());
    return band;
}

// Only the edges are sampled. Every case here is Butterworth or Chebyshev, whose stop loss rises
// monotonically away from the edge, so each edge is its band's weakest point.
std::vector<double> stopBandEdges(Response response, const std::array<double, 4>& f) {
    switch (response) {
        case Response::LowPass: return {f[1]};
        case Response::HighPass: return {f[0]};
        case Response::BandPass: return {f[0], f[3]};
        case Response::BandReject: break;
    }
    // Band-reject stop edges are the two inner frequencies.
    return {f[1], f[2]};
}

// passDb and stopDb are positive here and negated when the scheme is built. Low-pass and high-pass
// cases fill only edgeHz[0] and edgeHz[1], leaving the rest zero.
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

// googletest calls this to print a failing parameter, showing just its name.
void PrintTo(const PassiveCase& c, std::ostream* out) { *out << c.name; }

class LadderMeetsScheme : public ::testing::TestWithParam<PassiveCase> {};

TEST_P(LadderMeetsScheme, PassBandLossWithinAndStopBandEdgesBeyondTheScheme) {
    const PassiveCase& c = GetParam();
    DesignOptions options;
    // The braces set the source resistance and then the form, in member order. order is left
    // unset, so the estimator picks it.
    options.passive = {c.sourceOhm, c.form};
    const Design result = design(scheme(P, c.approximation, c.response, -c.passDb, -c.stopDb, c.edgeHz), options);
    // A different order means the estimator changed, which makes the remaining checks meaningless,
    // so the test stops here.
    ASSERT_EQ(result.order, c.order);
    const Ladder& ladder = std::get<Ladder>(result.result);
    ASSERT_TRUE(isRealisable(ladder));

    // The scheme's losses count from the least loss in the pass band.
    const std::vector<ResponsePoint> pass = response(ladder, passBand(c.response, result.estimate.edgeHz));
    // The loss range across the pass band is the ripple, whatever flat loss the terminations add.
    const auto [least, most] = std::minmax_element(pass.begin(), pass.end(), [](const auto& a, const auto& b) {
        return a.attenuationDb < b.attenuationDb;
    });
    EXPECT_LE(most->attenuationDb - least->attenuationDb, c.passDb + 1e-6);
    for (const ResponsePoint& stop : response(ladder, stopBandEdges(c.response, result.estimate.edgeHz)))
        EXPECT_GE(stop.attenuationDb - least->attenuationDb, c.stopDb) << "at " << stop.frequencyHz << " Hz";
}

// Tests are named by case and order, for example ChebyshevLowPassT_order5.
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
