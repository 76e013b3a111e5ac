// The netlist of an active cascade agrees with the report at every band
// edge, whichever values it is built of: the deck measures the simulated
// circuit's own largest pass-band gain and takes its edge losses from it, as
// the scheme check does. Exact, nearest E24, fitted E24 values and op-amps of
// finite GBW, each from varnel-design's --spice against the library's
// response of the same values, relative to its check's reference.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"
#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/standard_fit.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct Variant {
    const char* name;
    std::vector<std::string> arguments;
    double gbwHz;
    bool nearest;
    bool fitted;
    double agreementDb;
};

// The telephone band-pass, a sixth-order Chebyshev (1 dB) from 300 Hz to 3.4 kHz.
filter::Requirements telephoneBand() {
    filter::Requirements r;
    r.kind = filter::FilterKind::Active;
    r.approximation = filter::Approximation::Chebyshev;
    r.response = filter::Response::BandPass;
    r.passAttenuationDb = -1;
    r.stopAttenuationDb = -40;
    r.edgeHz = {150, 300, 3.4e3, 8e3};
    return r;
}

// The losses at the edges from the library: the built values' response
// relative to the largest pass-band gain its scheme check finds.
std::vector<double> libraryEdgeGainsDb(const Variant& v) {
    const filter::Requirements requirements = telephoneBand();
    const filter::OrderEstimate estimate = filter::estimateOrder(requirements);
    filter::CascadeOptions options;
    options.gbwHz = v.gbwHz;
    filter::ActiveCascade cascade = filter::designCascade(requirements, estimate, estimate.order, options);
    const filter::SeriesByKind e24{std::nullopt, filter::Series::E24, filter::Series::E24};
    if (v.fitted) {
        filter::FitOptions fit;
        fit.series = e24;
        fit.budgetSeconds = 60;
        cascade = filter::fitToSeries(cascade, requirements, fit).fitted;
    } else if (v.nearest) {
        cascade = filter::roundToSeries(cascade, e24);
    }
    const double referenceDb = filter::checkScheme(cascade, requirements).referenceLossDb;
    std::vector<double> gains;
    for (const auto& point : filter::response(cascade, requirements.edgeHz))
        gains.push_back(-(point.attenuationDb - referenceDb));
    return gains;
}

class CascadeEdges : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-cascade-edges"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_P(CascadeEdges, NetlistEdgeLossesEqualTheReports) {
    const Variant& v = GetParam();
    std::vector<std::string> arguments{"--filter", "active",  "--response", "bandpass", "--edges",
                                       "150,300,3.4k,8k", "--stop-db", "-40", "--spice", "filter.cir"};
    arguments.insert(arguments.end(), v.arguments.begin(), v.arguments.end());
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto measured = testing::ngspiceMeasures(directory_ / "filter.cir");
    const std::vector<double> expected = libraryEdgeGainsDb(v);
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string name = "att_f" + std::to_string(k + 1);
        ASSERT_TRUE(measured.contains(name)) << testing::fileText(directory_ / "filter.cir");
        EXPECT_NEAR(measured.at(name), expected[k], v.agreementDb) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, CascadeEdges,
    ::testing::Values(Variant{"exact", {}, 0, false, false, 0.002},
                      Variant{"nearestE24", {"--series", "R=E24,C=E24"}, 0, true, false, 0.002},
                      Variant{"fittedE24", {"--series", "R=E24,C=E24", "--fit", "--fit-seconds", "60"}, 0, false, true, 0.002},
                      Variant{"gbw1MHz", {"--gbw", "1MHz"}, 1e6, false, false, 0.01},
                      Variant{"gbw1MHzNearestE24", {"--gbw", "1MHz", "--series", "R=E24,C=E24"}, 1e6, true, false,
                              0.01}),
    [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
