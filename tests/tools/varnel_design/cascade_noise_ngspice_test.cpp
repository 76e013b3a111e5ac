// The output noise of active cascades from varnel-design against ngspice's
// .noise of the netlist it exports (the op-amps' noise as sources in the
// netlist, resistors at the netlist's .temp): the record's density at nine
// frequencies and its rms over the band (ngspice's spectrum integrated)
// agree to 0.1 dB for a Sallen-Key low-pass, a multiple-feedback and a
// Tow-Thomas band-pass with the single-pole model of a finite GBW, and a
// Tow-Thomas band-reject of ideal op-amps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct NoiseCase {
    const char* name;
    std::vector<std::string> design;  // the options of the design and its noise
};

void PrintTo(const NoiseCase& c, std::ostream* out) { *out << c.name; }

std::string text(double value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// The netlist's circuit with a one-point .noise run at each frequency, and
// one linear sweep over the band (which ends at toHz itself) written to
// `spectrum`. ngspice's own integral (onoise_total) interpolates every
// source by a power law between points, which gives NaN where a source's
// density is zero (a notch) and is 0.7 dB off on an elliptic band-pass; the
// sweep is integrated here by the trapezoid rule instead.
std::string noiseDeck(const std::string& netlist, const std::vector<double>& hz, double fromHz, double toHz,
                      const fs::path& spectrum) {
    std::istringstream lines(netlist);
    std::ostringstream out;
    // The circuit without the netlist's .save and analyses.
    for (std::string line; std::getline(lines, line) && !line.starts_with(".save");) out << line << "\n";
    out << ".control\nset numdgt=12\n";
    for (std::size_t k = 0; k < hz.size(); ++k)
        out << "noise v(out) Vsource lin 1 " << text(hz[k]) << " " << text(hz[k]) << "\nprint noise" << k + 1
            << ".onoise_spectrum\n";
    out << "noise v(out) Vsource lin 20001 " << text(fromHz) << " " << text(toHz) << "\nsetplot noise" << hz.size() + 1
        << "\nwrdata " << spectrum.string() << " onoise_spectrum\n.endc\n.end\n";
    return out.str();
}

// The rms of a density written by wrdata (frequency, density per line).
double trapezoidRms(const fs::path& spectrum) {
    std::ifstream in(spectrum);
    double f0 = 0, s0 = 0, f = 0, s = 0, sum = 0;
    for (bool first = true; in >> f >> s; first = false) {
        if (!first) sum += (f - f0) * (s * s + s0 * s0) / 2;
        f0 = f;
        s0 = s;
    }
    return std::sqrt(sum);
}

double decibelsOf(double ratio) { return 20 * std::log10(ratio); }

class CascadeNoiseNgspice : public ::testing::TestWithParam<NoiseCase> {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-noise"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_P(CascadeNoiseNgspice, DensityAndRmsAgreeWithNgspiceNoise) {
    std::vector<std::string> arguments = GetParam().design;
    arguments.insert(arguments.end(), {"--filter", "active", "--spice", "filter.cir", "--json", "filter.json"});
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto noise = nlohmann::json::parse(testing::fileText(directory_ / "filter.json"))["analysis"]["noise"];
    std::vector<double> hz, ours;
    for (std::size_t k = 0; k < noise["hz"].size(); k += 15) {
        hz.push_back(noise["hz"][k]);
        ours.push_back(noise["densityVoltsPerRootHz"][k]["total"]);
    }
    ASSERT_EQ(hz.size(), 9u);
    const double fromHz = noise["bandHz"][0], toHz = noise["bandHz"][1];
    const fs::path spectrum = directory_ / "spectrum.txt";
    std::ofstream(directory_ / "noise.cir")
        << noiseDeck(testing::fileText(directory_ / "filter.cir"), hz, fromHz, toHz, spectrum);
    const auto simulated = testing::ngspiceMeasures(directory_ / "noise.cir");
    for (std::size_t k = 0; k < hz.size(); ++k) {
        const std::string name = "noise" + std::to_string(k + 1) + ".onoise_spectrum";
        ASSERT_TRUE(simulated.contains(name)) << "ngspice failed on " << (directory_ / "noise.cir");
        EXPECT_NEAR(decibelsOf(ours[k] / simulated.at(name)), 0, 0.1) << "at " << hz[k] << " Hz";
    }
    EXPECT_NEAR(decibelsOf(noise["rmsVolts"]["total"].get<double>() / trapezoidRms(spectrum)), 0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, CascadeNoiseNgspice,
    ::testing::Values(
        NoiseCase{"SallenKeyLowPass",
                  {"--approximation", "chebyshev", "--response", "lowpass", "--edges", "1k,2k", "--topology",
                   "sallen-key", "--opamp-noise", "en=10n,in=1p", "--noise-band", "10,1k"}},
        NoiseCase{"MultipleFeedbackBandPassGbw",
                  {"--approximation", "chebyshev", "--response", "bandpass", "--edges", "700,900,1100,1400",
                   "--topology", "mfb", "--gbw", "1M", "--opamp-noise", "en=10n,in=1p"}},
        NoiseCase{"TowThomasBandPassGbw",
                  {"--approximation", "elliptic", "--response", "bandpass", "--edges", "8k,9.5k,10.5k,12.5k",
                   "--topology", "biquad", "--gbw", "1M", "--opamp-noise", "en=5n,in=2p"}},
        NoiseCase{"TowThomasBandRejectResistorsOnly",
                  {"--approximation", "butterworth", "--response", "bandreject", "--edges", "400,900,1100,2500",
                   "--topology", "biquad", "--noise-band", "100,10k"}}),
    [](const ::testing::TestParamInfo<NoiseCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
