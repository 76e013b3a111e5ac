// Active cascades from varnel-design against ngspice: the exported netlist
// simulated at a dozen frequencies agrees with the library's nodal response
// to 0.001 dB with ideal op-amps and to 0.01 dB with the single-pole model
// of --gbw; and the shift the slow op-amp causes is seen by both. With
// ideal op-amps the netlist, run as it is, meets the scheme at every edge.
// Lossy capacitors (constant Q, Q fixed at a frequency, ESR) agree to
// 0.001 dB with ideal op-amps, 0.01 dB with the single-pole ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct CascadeCase {
    const char* name;
    filter::Requirements requirements;
    filter::TopologyChoice topology;
    const char* topologyName;
    double gbwHz;
    double agreementDb;
    int order = 0;  // of the normalised low-pass; 0: the estimated one
    std::vector<std::string> lossy{};  // --q and --esr of lossy capacitors
    filter::PartQuality quality{};     // the same as the library takes it
};

void PrintTo(const CascadeCase& c, std::ostream* out) { *out << c.name; }

std::string measureName(std::size_t k) {
    std::string name(1, 'a');
    name += std::to_string(k);
    return name;
}

std::string pointwiseNetlist(const std::string& netlist, const std::vector<double>& hz) {
    std::istringstream lines(netlist);
    std::ostringstream out;
    // The circuit without the netlist's own analyses, which start at its sweep.
    for (std::string line; std::getline(lines, line) && !line.starts_with(".ac");) out << line << "\n";
    out << ".control\nset numdgt=15\n";
    for (std::size_t k = 0; k < hz.size(); ++k) {
        char frequency[40];
        std::snprintf(frequency, sizeof frequency, "%.17g", hz[k]);
        out << "ac lin 1 " << frequency << " " << frequency << "\nlet " << measureName(k) << " = db(v(out))\nprint "
            << measureName(k) << "\n";
    }
    out << ".endc\n.end\n";
    return out.str();
}

filter::Requirements scheme(filter::Approximation approximation, filter::Response response, double passDb,
                            double stopDb, std::array<double, 4> edges) {
    filter::Requirements r;
    r.kind = filter::FilterKind::Active;
    r.approximation = approximation;
    r.response = response;
    r.passAttenuationDb = passDb;
    r.stopAttenuationDb = stopDb;
    r.edgeHz = edges;
    return r;
}

std::string text(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

std::vector<std::string> argumentsOf(const CascadeCase& c) {
    const auto& r = c.requirements;
    const char* approximation = r.approximation == filter::Approximation::Elliptic           ? "elliptic"
                                : r.approximation == filter::Approximation::InverseChebyshev ? "inverse-chebyshev"
                                : r.approximation == filter::Approximation::Butterworth      ? "butterworth"
                                                                                             : "chebyshev";
    const char* response = r.response == filter::Response::LowPass    ? "lowpass"
                           : r.response == filter::Response::HighPass ? "highpass"
                           : r.response == filter::Response::BandPass ? "bandpass"
                                                                      : "bandreject";
    const bool band = r.response == filter::Response::BandPass || r.response == filter::Response::BandReject;
    std::string edges = text(r.edgeHz[0]);
    for (std::size_t k = 1; k < (band ? 4u : 2u); ++k) {
        edges += ',';
        edges += text(r.edgeHz[k]);
    }
    std::vector<std::string> arguments{"--filter",        "active",
                                       "--approximation", approximation,
                                       "--response",      response,
                                       "--pass-db",       text(r.passAttenuationDb),
                                       "--stop-db",       text(r.stopAttenuationDb),
                                       "--edges",         edges,
                                       "--topology",      c.topologyName,
                                       "--spice",         "filter.cir"};
    if (c.gbwHz > 0) {
        arguments.push_back("--gbw");
        arguments.push_back(text(c.gbwHz));
    }
    if (c.order > 0) {
        arguments.push_back("--order");
        arguments.push_back(std::to_string(c.order));
    }
    arguments.insert(arguments.end(), c.lossy.begin(), c.lossy.end());
    return arguments;
}

class CascadeNgspice : public ::testing::TestWithParam<CascadeCase> {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-cascade"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_P(CascadeNgspice, AttenuationAtADozenFrequencies) {
    const CascadeCase& c = GetParam();
    const auto run = testing::runDesignTool(argumentsOf(c), directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const filter::OrderEstimate estimate = filter::estimateOrder(c.requirements);
    filter::CascadeOptions options;
    options.topology = c.topology;
    options.gbwHz = c.gbwHz;
    const int order = c.order > 0 ? c.order : estimate.order;
    const filter::ActiveCascade cascade = filter::designCascade(c.requirements, estimate, order, options);
    const auto& edges = c.requirements.edgeHz;
    const bool band = c.requirements.response == filter::Response::BandPass ||
                      c.requirements.response == filter::Response::BandReject;
    const auto hz = filter::logSpacedHz(edges[0] / 2, edges[band ? 3 : 1] * 2, 12);
    std::ofstream(directory_ / "pointwise.cir") << pointwiseNetlist(testing::fileText(directory_ / "filter.cir"), hz);
    const auto simulated = testing::ngspiceMeasures(directory_ / "pointwise.cir");
    ASSERT_EQ(simulated.size(), hz.size()) << "ngspice failed on " << (directory_ / "pointwise.cir");
    const auto computed = c.lossy.empty() ? filter::response(cascade, hz) : filter::response(cascade, c.quality, hz);
    for (std::size_t k = 0; k < hz.size(); ++k)
        EXPECT_NEAR(-computed[k].attenuationDb, simulated.at(measureName(k)), c.agreementDb) << "at " << hz[k] << " Hz";
}

// The netlist as written prints the gain at every band edge (att_fN, from an
// AC analysis at the edge itself): pass edges within the pass-band loss,
// stop edges beyond the stop-band loss (to 1e-4 dB, the digits ngspice
// prints), each from the circuit's own largest pass-band gain. With ideal
// op-amps, and with op-amps of finite GBW for which the sections are
// pre-distorted (to 3e-4 dB: their own poles beyond the sections' shift the
// response by that); an uncompensated slow op-amp may miss the scheme, its
// agreement is tested above.
class IdealCascadeNgspice : public CascadeNgspice {};

TEST_P(IdealCascadeNgspice, NetlistAsWrittenMeetsTheSchemeAtItsEdges) {
    const CascadeCase& c = GetParam();
    const auto run = testing::runDesignTool(argumentsOf(c), directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto measured = testing::ngspiceMeasures(directory_ / "filter.cir");
    const auto& r = c.requirements;
    const bool band = r.response == filter::Response::BandPass || r.response == filter::Response::BandReject;
    const std::vector<bool> passEdge = r.response == filter::Response::LowPass    ? std::vector<bool>{true, false}
                                       : r.response == filter::Response::HighPass ? std::vector<bool>{false, true}
                                       : r.response == filter::Response::BandPass
                                           ? std::vector<bool>{false, true, true, false}
                                           : std::vector<bool>{true, false, false, true};
    const auto edges = std::count_if(measured.begin(), measured.end(),
                                     [](const auto& entry) { return entry.first.starts_with("att_f"); });
    ASSERT_EQ(edges, band ? 4 : 2) << testing::fileText(directory_ / "filter.cir");
    // The edges are taken from the circuit's own largest pass-band gain; the
    // pre-distorted op-amps' own poles leave up to 0.3 mdB beside it.
    const double slackDb = c.gbwHz > 0 ? 3e-4 : 1e-4;
    for (std::size_t k = 0; k < passEdge.size(); ++k) {
        const double db = measured.at("att_f" + std::to_string(k + 1));
        if (passEdge[k])
            EXPECT_GE(db, r.passAttenuationDb - slackDb) << "edge " << k + 1;
        else
            EXPECT_LE(db, r.stopAttenuationDb + slackDb) << "edge " << k + 1;
    }
}

using filter::Approximation;
using filter::Response;
using filter::TopologyChoice;

std::vector<CascadeCase> cascadeCases() {
    return {
        CascadeCase{"EllipticLowPassAuto",
                    scheme(Approximation::Elliptic, Response::LowPass, -0.5, -60, {1e3, 1.2e3, 0, 0}),
                    TopologyChoice::Auto, "auto", 0, 0.001},
        CascadeCase{"ChebyshevBandPassMfb",
                    scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {700, 900, 1100, 1400}),
                    TopologyChoice::MultipleFeedback, "mfb", 0, 0.001},
        CascadeCase{"ButterworthBandRejectAuto",
                    scheme(Approximation::Butterworth, Response::BandReject, -1, -30, {400, 900, 1100, 2500}),
                    TopologyChoice::Auto, "auto", 0, 0.001},
        CascadeCase{"InverseChebyshevHighPassSallenKey",
                    scheme(Approximation::InverseChebyshev, Response::HighPass, -1, -50, {1e3, 2e3, 0, 0}),
                    TopologyChoice::SallenKey, "sallen-key", 0, 0.001},
        CascadeCase{"ChebyshevLowPassEqualComponent",
                    scheme(Approximation::Chebyshev, Response::LowPass, -1, -40, {1e3, 2e3, 0, 0}),
                    TopologyChoice::SallenKeyEqual, "sallen-key-equal", 0, 0.001},
        CascadeCase{"EllipticBandPassBiquadGbw",
                    scheme(Approximation::Elliptic, Response::BandPass, -1, -40, {8e3, 9.5e3, 10.5e3, 12.5e3}),
                    TopologyChoice::Biquad, "biquad", 1e6, 0.01},
        CascadeCase{"ChebyshevBandPassMfbGbw",
                    scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {7e3, 9e3, 11e3, 14e3}),
                    TopologyChoice::MultipleFeedback, "mfb", 3e6, 0.01},
        CascadeCase{"ButterworthHighPassAutoGbw",
                    scheme(Approximation::Butterworth, Response::HighPass, -3, -40, {1e3, 3e3, 0, 0}),
                    TopologyChoice::Auto, "auto", 1e5, 0.01},
        // An elliptic low-pass of order 8, a Chebyshev band-pass of order 6
        // in multiple-feedback sections and an elliptic band-reject notch,
        // with ideal op-amps and with op-amps of 1 MHz.
        CascadeCase{"EllipticLowPassOfOrderEight",
                    scheme(Approximation::Elliptic, Response::LowPass, -0.5, -60, {1e3, 1.2e3, 0, 0}),
                    TopologyChoice::Auto, "auto", 0, 0.001, 8},
        CascadeCase{"EllipticLowPassOfOrderEightGbw",
                    scheme(Approximation::Elliptic, Response::LowPass, -0.5, -60, {1e3, 1.2e3, 0, 0}),
                    TopologyChoice::Auto, "auto", 1e6, 0.01, 8},
        CascadeCase{"ChebyshevBandPassOfOrderSixMfb",
                    scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {2e3, 6e3, 15e3, 45e3}),
                    TopologyChoice::MultipleFeedback, "mfb", 0, 0.001, 3},
        CascadeCase{"ChebyshevBandPassOfOrderSixMfbGbw",
                    scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {2e3, 6e3, 15e3, 45e3}),
                    TopologyChoice::MultipleFeedback, "mfb", 1e6, 0.01, 3},
        CascadeCase{"EllipticBandRejectNotch",
                    scheme(Approximation::Elliptic, Response::BandReject, -1, -40, {800, 950, 1050, 1250}),
                    TopologyChoice::Auto, "auto", 0, 0.001},
        // Seventeen multiple-feedback sections: the netlist's ideal op-amps
        // are exact, so it agrees with the report to the last digits.
        CascadeCase{"ChebyshevBandPassOfOrderSeventeenMfb",
                    scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {1e3, 2e3, 3e3, 5e3}),
                    TopologyChoice::MultipleFeedback, "mfb", 0, 1e-6, 17},
        CascadeCase{"EllipticBandRejectNotchGbw",
                    scheme(Approximation::Elliptic, Response::BandReject, -1, -40, {800, 950, 1050, 1250}),
                    TopologyChoice::Auto, "auto", 1e6, 0.01}};
}

std::vector<CascadeCase> idealOpAmpCases() {
    std::vector<CascadeCase> ideal;
    for (const CascadeCase& c : cascadeCases())
        if (c.gbwHz == 0) ideal.push_back(c);
    return ideal;
}

const auto kCaseName = [](const auto& info) { return std::string(info.param.name); };

INSTANTIATE_TEST_SUITE_P(Cascades, CascadeNgspice, ::testing::ValuesIn(cascadeCases()), kCaseName);
INSTANTIATE_TEST_SUITE_P(Cascades, IdealCascadeNgspice, ::testing::ValuesIn(idealOpAmpCases()), kCaseName);
// A 6th-order band-pass whose sections ask 2 .. 26 MHz of op-amps designed
// for ideal ones (which then miss f3 by 0.42 dB) on 5 MHz op-amps.
INSTANTIATE_TEST_SUITE_P(
    PreDistorted, IdealCascadeNgspice,
    ::testing::Values(CascadeCase{"ChebyshevBandPassOfOrderSixMfbGbw",
                                  scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {2e3, 6e3, 15e3, 45e3}),
                                  TopologyChoice::MultipleFeedback, "mfb", 5e6, 0.01, 3}),
    kCaseName);

filter::PartQuality capacitorQuality(std::optional<double> q, std::optional<double> fixedAtHz, double seriesOhm) {
    filter::PartQuality quality{{}, q, fixedAtHz};
    quality.capacitorSeriesOhm = seriesOhm;
    return quality;
}

INSTANTIATE_TEST_SUITE_P(
    LossyCapacitors, CascadeNgspice,
    ::testing::Values(
        CascadeCase{"ChebyshevBandPassMfbConstantQ",
                    scheme(Approximation::Chebyshev, Response::BandPass, -1, -40, {700, 900, 1100, 1400}),
                    TopologyChoice::MultipleFeedback, "mfb", 0, 0.001, 0, {"--q", "C=50"},
                    capacitorQuality(50.0, {}, 0)},
        CascadeCase{"EllipticLowPassQFixedAtFrequencyWithEsr",
                    scheme(Approximation::Elliptic, Response::LowPass, -0.5, -60, {1e3, 1.2e3, 0, 0}),
                    TopologyChoice::Auto, "auto", 0, 0.001, 0, {"--q", "C=80@1k", "--esr", "C=20"},
                    capacitorQuality(80.0, 1e3, 20)},
        CascadeCase{"EllipticBandRejectNotchGbwConstantQWithEsr",
                    scheme(Approximation::Elliptic, Response::BandReject, -1, -40, {800, 950, 1050, 1250}),
                    TopologyChoice::Auto, "auto", 1e6, 0.01, 0, {"--q", "C=200", "--esr", "C=5"},
                    capacitorQuality(200.0, {}, 5)}),
    kCaseName);

}  // namespace
}  // namespace varnel
