// A ladder's step response as varnel-design reports it against ngspice's
// transient analysis of the netlist varnel-design exports: the source made
// a step of the netlist's own amplitude, the 10 %, 50 % and 90 % crossings
// and the peak measured by ngspice.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// The netlist's AC source (at `node`) as a step rising in a nanosecond, of
// the netlist's own amplitude or of `amplitude`, and a transient run in
// place of its control block; the middle crossing measured at `half`.
std::string steppedNetlist(const std::string& netlist, double endSeconds, const std::string& node = "src",
                           const std::string& amplitude = "", double half = 0.5) {
    std::string text = netlist.substr(0, netlist.find(".ac "));
    const std::string sourceLine = "Vsource " + node + " 0 DC 0 AC ";
    const auto source = text.find(sourceLine);
    const auto end = text.find('\n', source);
    const std::string own = text.substr(source + sourceLine.size(), end - source - sourceLine.size());
    text.replace(source, end - source,
                 "Vsource " + node + " 0 PWL(0 0 1n " + (amplitude.empty() ? own : amplitude) + ")");
    char control[600];
    std::snprintf(control, sizeof control,
                  ".options reltol=1e-7 abstol=1e-15 vntol=1e-12\n"
                  ".control\nset numdgt=10\ntran %.6g %.6g 0 %.6g\n"
                  "meas tran t10 when v(out)=0.1 rise=1\nmeas tran t50 when v(out)=%.12g rise=1\n"
                  "meas tran t90 when v(out)=0.9 rise=1\nmeas tran peak max v(out)\n.endc\n.end\n",
                  endSeconds / 20000, endSeconds, endSeconds / 20000, half);
    return text + control;
}

// The plotting library's fonts stay allocated at exit (see plot_leaks.supp).
void keepFontsOutOfTheLeakReport() {
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    const auto suppressions = testing::sourceDir() / "tests/tools/varnel_design/plot_leaks.supp";
    ::setenv("LSAN_OPTIONS",
             (std::string(leakOptions ? leakOptions : "") + ":print_suppressions=0:suppressions=" + suppressions.string())
                 .c_str(),
             1);
}

TEST(StepAgainstNgspice, LadderCrossingsAndPeakAgree) {
    const fs::path directory = testing::freshDirectory("varnel-design-step-ngspice");
    keepFontsOutOfTheLeakReport();
    const auto run = testing::runDesignTool({"--edges", "1k,3k", "--approximation", "bessel", "--pass-db", "-3",
                                             "--stop-db", "-20", "--order", "5", "--plot-time", "step.svg", "--json",
                                             "record.json", "--spice", "ladder.cir"},
                                            directory);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto step = testing::readJson(directory / "record.json").at("analysis").at("step").at(0);
    const double rise = step.at("riseSeconds"), delay = step.at("delaySeconds");
    const double peak = 1 + step.at("overshootPercent").get<double>() / 100;
    std::ofstream(directory / "step.cir") << steppedNetlist(testing::fileText(directory / "ladder.cir"), 4 * delay);
    const auto measures = testing::ngspiceMeasures(directory / "step.cir");
    ASSERT_TRUE(measures.contains("t50") && measures.contains("peak")) << testing::fileText(directory / "step.cir");
    // The source rises over 1 ns: half of it delays every crossing.
    EXPECT_NEAR(measures.at("t50") - 0.5e-9, delay, 1e-4 * delay);
    EXPECT_NEAR(measures.at("t90") - measures.at("t10"), rise, 1e-4 * rise);
    EXPECT_NEAR(measures.at("peak"), peak, 1e-4);
    fs::remove_all(directory);
}

// A cascade with single-pole op-amps of 100 kHz: the netlist's source (scaled
// by the pass-band gain) made a step of 1 V, of -1 V where the cascade
// inverts, so that v(out) rises as the record's step does towards the
// magnitude of its final value, the cascade's DC gain.
TEST(StepAgainstNgspice, CascadeWithFiniteGbwCrossingsAndPeakAgree) {
    const fs::path directory = testing::freshDirectory("varnel-design-cascade-step-ngspice");
    keepFontsOutOfTheLeakReport();
    const auto run = testing::runDesignTool({"--filter", "active", "--edges", "1k,2k", "--order", "5", "--gbw", "100k",
                                             "--plot-time", "step.png", "--json", "record.json", "--spice",
                                             "cascade.cir"},
                                            directory);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto step = testing::readJson(directory / "record.json").at("analysis").at("step").at(0);
    const double final = step.at("finalValue"), delay = step.at("delaySeconds");
    const double peak = std::abs(final) * (1 + step.at("overshootPercent").get<double>() / 100);
    const std::string text =
        steppedNetlist(testing::fileText(directory / "cascade.cir"), 4 * delay, "in", final < 0 ? "-1" : "1",
                       0.5 * std::abs(final));
    std::ofstream(directory / "step.cir") << text;
    const auto measures = testing::ngspiceMeasures(directory / "step.cir");
    ASSERT_TRUE(measures.contains("t50") && measures.contains("peak")) << text;
    EXPECT_NEAR(measures.at("t50") - 0.5e-9, delay, 1e-4 * delay);
    EXPECT_NEAR(measures.at("peak"), peak, 1e-4 * std::abs(final));
    fs::remove_all(directory);
}

}  // namespace
}  // namespace varnel
