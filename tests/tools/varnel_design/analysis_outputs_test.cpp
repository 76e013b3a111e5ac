// varnel-design's response analysis as a user meets it: the plot in each
// format at its stated size, the check, standard values and yield in the
// report and the record, repeatable runs, and the refusal of bad options.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"
#include "tools/varnel_design/response_plot.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

class ResponseAnalysis : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-analysis"); }
    void TearDown() override { fs::remove_all(directory_); }

    // A 1 dB low-pass scheme met by a design for 0.5 dB.
    testing::DesignToolRun design(std::vector<std::string> more) {
        std::vector<std::string> arguments{"--edges", "1k,2k", "--pass-db", "-0.5", "--check-pass-db", "-1"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return testing::runDesignTool(arguments, directory_);
    }

    nlohmann::json analysisRecord(std::vector<std::string> more) {
        more.insert(more.end(), {"--json", "record.json"});
        const auto run = design(more);
        EXPECT_EQ(run.status, 0) << run.err;
        return testing::readJson(directory_ / "record.json").at("analysis");
    }

    fs::path directory_;
};

struct PlotFormat {
    const char* file;
    std::string start;  // the first bytes of such a file
    std::string size;   // how the file states its size
};

void PrintTo(const PlotFormat& format, std::ostream* out) { *out << format.file; }

// PLplot's cairo output leaves memory of the font configuration and of its
// driver loader allocated at exit; the sanitizer build is told to pass over
// those libraries only.
class PlotRuns : public ResponseAnalysis {
protected:
    void SetUp() override {
        ResponseAnalysis::SetUp();
        const char* options = std::getenv("LSAN_OPTIONS");
        if (options) saved_ = options;
        const auto file = testing::sourceDir() / "tests/tools/varnel_design/plot_leaks.supp";
        const std::string added = ":print_suppressions=0:suppressions=" + file.string();
        ::setenv("LSAN_OPTIONS", (saved_.value_or("") + added).c_str(), 1);
    }
    void TearDown() override {
        if (saved_) ::setenv("LSAN_OPTIONS", saved_->c_str(), 1);
        else ::unsetenv("LSAN_OPTIONS");
        ResponseAnalysis::TearDown();
    }

private:
    std::optional<std::string> saved_;
};

class PlotFormats : public PlotRuns, public ::testing::WithParamInterface<PlotFormat> {};

TEST_P(PlotFormats, AreWrittenAtTheirStatedSize) {
    const auto run = design({"--series", "E24", "--tolerance", "L=5%,C=5%", "--trials", "200", "--plot",
                             GetParam().file});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string bytes = testing::fileText(directory_ / GetParam().file);
    EXPECT_TRUE(bytes.starts_with(GetParam().start)) << bytes.substr(0, 40);
    EXPECT_NE(bytes.find(GetParam().size), std::string::npos);
    EXPECT_GT(bytes.size(), 10000u);
}

// The PNG's size is in its IHDR chunk: width and height as 32-bit big-endian.
INSTANTIATE_TEST_SUITE_P(
    ResponseAnalysis, PlotFormats,
    ::testing::Values(PlotFormat{"plot.png", "\x89PNG\r\n\x1a\n", std::string("IHDR\0\0\x04\xb0\0\0\x03\x84", 12)},
                      PlotFormat{"plot.svg", "<?xml", R"(width="1200pt" height="900pt")"},
                      PlotFormat{"plot.PDF", "%PDF-", "/MediaBox [ 0 0 842 595 ]"}),
    [](const auto& info) { return std::string(fs::path(info.param.file).extension().string().substr(1)); });

TEST_F(PlotRuns, SeveralPlotsInOneRunAndAPdfOnLetterPaper) {
    const auto run = design({"--plot", "a.png", "--plot", "b.pdf", "--paper", "letter", "--plot", "c.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::entriesOf(directory_), (std::vector<std::string>{"a.png", "b.pdf", "c.svg"}));
    EXPECT_NE(testing::fileText(directory_ / "b.pdf").find("/MediaBox [ 0 0 792 612 ]"), std::string::npos);
}

// A cascade's plot draws its standard values, its trials and the response
// of its op-amps: a slow one changes the curves.
TEST_F(PlotRuns, CascadeDrawsTheResponseOfItsOpAmps) {
    const std::vector<std::string> cascade{"--filter", "active", "--approximation", "elliptic", "--series", "E96",
                                           "--tolerance", "R=1%,C=5%", "--trials", "100"};
    auto ideal = cascade;
    ideal.insert(ideal.end(), {"--plot", "ideal.svg"});
    auto slow = cascade;
    slow.insert(slow.end(), {"--gbw", "50k", "--plot", "slow.svg"});
    for (const auto& arguments : {ideal, slow}) {
        const auto run = design(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const std::string idealSvg = testing::fileText(directory_ / "ideal.svg");
    const std::string slowSvg = testing::fileText(directory_ / "slow.svg");
    EXPECT_GT(idealSvg.size(), 10000u);
    EXPECT_GT(slowSvg.size(), 10000u);
    EXPECT_NE(idealSvg, slowSvg);
}

// The horizontal runs of the scheme's walls (drawn 2 pt wide) as
// {height, from, to} in points. PLplot's SVG draws from the lower left
// corner of the page: its groups turn the y axis upwards.
std::vector<std::array<double, 3>> wallRuns(const std::string& svg) {
    std::vector<std::array<double, 3>> runs;
    const std::string wall = "stroke-width:2;";
    for (auto at = svg.find(wall); at != std::string::npos; at = svg.find(wall, at + 1)) {
        const auto start = svg.find(" d=\"", at) + 4;
        std::istringstream path(svg.substr(start, svg.find('"', start) - start));
        std::string command;
        double x = 0, y = 0, lastX = 0, lastY = -1;
        while (path >> command >> x >> y) {
            if (command == "L" && std::abs(y - lastY) < 1e-3)
                runs.push_back({y, std::min(x, lastX), std::max(x, lastX)});
            lastX = x;
            lastY = y;
        }
    }
    return runs;
}

// The pass band in detail spans kDetailHeadroom above 0 dB to kDetailDepth
// below, in pass-band limits: the limit of -1 dB stands
// (kDetailDepth - 1) / (kDetailDepth + kDetailHeadroom) up the panel.
TEST_F(PlotRuns, PassBandDetailDrawsTheLimitLineAtItsHeight) {
    const auto run = design({"--plot", "plot.svg"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto& panel = tools::kDetailViewport;
    const double share = (tools::kDetailDepth - 1) / (tools::kDetailDepth + tools::kDetailHeadroom);
    const double height = tools::kPlotHeight * (panel.bottom + share * (panel.top - panel.bottom));
    const double left = tools::kPlotWidth * panel.left;
    const double right = tools::kPlotWidth * panel.right;
    bool found = false;
    for (const auto& [y, from, to] : wallRuns(testing::fileText(directory_ / "plot.svg")))
        found = found || (std::abs(y - height) < 0.5 && from >= left - 0.5 && to <= right + 0.5 &&
                          to - from > (right - left) / 2);
    EXPECT_TRUE(found) << "no limit line at " << height << " pt between " << left << " and " << right;
}

TEST_F(ResponseAnalysis, ReportsTheCheckTheStandardValuesAndTheYield) {
    const auto run = design({"--series", "E24", "--tolerance", "L=5%,C=5%"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"Scheme check: pass band at most -1.0000 dB, stop band at least -40.0000 dB\n",
                             "  L1   = 13.57409 mH     -> 13.0 mH    -4.23 %\n",
                             "Scheme check with the E24 values:\n",
                             "Tolerance yield on the E24 values: 1000 trials, L 5 %, C 5 %, R 0 %, uniform, seed 1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

TEST_F(ResponseAnalysis, RecordCarriesTheAnalysisAsked) {
    const auto exactOnly = analysisRecord({});
    EXPECT_EQ(exactOnly.at("checkPassDb"), -1.0);
    EXPECT_TRUE(exactOnly.at("exact").at("passes"));
    EXPECT_FALSE(exactOnly.contains("standardValues"));
    EXPECT_FALSE(exactOnly.contains("yield"));

    const auto all = analysisRecord({"--series", "E6", "--tolerance", "C=10%", "--trials", "300"});
    EXPECT_EQ(all.at("standardValues").at("series"), "E6");
    EXPECT_EQ(all.at("standardValues").at("elements").size(), 5u);
    EXPECT_EQ(all.at("yield").at("values"), "E6");
    EXPECT_EQ(all.at("yield").at("trials"), 300);
    const auto interval = all.at("yield").at("yield95");
    EXPECT_LE(interval[0].get<double>(), all.at("yield").at("yield").get<double>());
    EXPECT_GE(interval[1].get<double>(), all.at("yield").at("yield").get<double>());
}

// The 1 dB Chebyshev low-pass fails with the nearest E24 values and passes
// with the fitted ones; the outputs take the fitted values, the parts are
// ranked by their larger effect, and the worst-case corners lie beyond the
// trials' extremes.
TEST_F(ResponseAnalysis, FitPassesWhereNearestRoundingFailsAndRanksTheParts) {
    const auto run = testing::runDesignTool(
        {"--edges", "1k,2k", "--series", "E24", "--fit", "--tolerance", "L=5%,C=5%", "--json", "record.json"},
        directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto analysis = testing::readJson(directory_ / "record.json").at("analysis");
    EXPECT_FALSE(analysis.at("standardValues").at("check").at("passes"));
    const auto& fitted = analysis.at("fittedValues");
    EXPECT_TRUE(fitted.at("check").at("passes"));
    EXPECT_EQ(fitted.at("search"), "exhaustive");
    EXPECT_GT(fitted.at("marginDb").get<double>(), fitted.at("nearestMarginDb").get<double>());
    EXPECT_EQ(analysis.at("yield").at("values"), "fitted E24");
    EXPECT_GT(analysis.at("yield").at("yield").get<double>(), fitted.at("nearestYield").get<double>());

    const auto& parts = analysis.at("sensitivity").at("parts");
    ASSERT_EQ(parts.size(), 5u);
    double last = 1e9;
    for (const auto& part : parts) {
        const double effect = std::max(std::abs(part.at("worstPassLossDbPerPercent").get<double>()),
                                       std::abs(part.at("leastStopLossDbPerPercent").get<double>()));
        EXPECT_LE(effect, last) << part.at("designator");
        last = effect;
    }
    const auto& corners = analysis.at("worstCase");
    EXPECT_LE(corners.at("worstPassDb").get<double>(), corners.at("trialsWorstPassDb").get<double>());
    EXPECT_GE(corners.at("leastStopDb").get<double>(), corners.at("trialsLeastStopDb").get<double>());

    const std::string ranked = "  part  worst pass band  least stop band\n  " +
                               parts[0].at("designator").get<std::string>() + " ";
    for (const std::string& line : {std::string("Standard values fitted to the scheme, E24"), std::string("FAIL, fitted "),
                                   ranked, std::string("Tolerance yield on the fitted E24 values")})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// A cascade's analysis takes every resistor and capacitor of its sections:
// each once in the ranked table of the report and the record, in the same
// order, and the worst-case corners beyond the trials' extremes.
TEST_F(ResponseAnalysis, CascadeRanksEveryPartAndBracketsItsTrials) {
    const auto run = testing::runDesignTool({"--filter", "active", "--edges", "1k,2k", "--series", "E24",
                                             "--tolerance", "R=1%,C=5%", "--trials", "2000", "--json", "record.json"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto record = testing::readJson(directory_ / "record.json");
    std::set<std::string> designators;
    for (std::size_t k = 0; k < record.at("sections").size(); ++k)
        for (const auto& part : record.at("sections")[k].at("parts"))
            designators.insert(part.at("name").get<std::string>() + "." + std::to_string(k + 1));
    const auto& analysis = record.at("analysis");
    EXPECT_EQ(analysis.at("sensitivity").at("values"), "E24");
    const auto& parts = analysis.at("sensitivity").at("parts");
    ASSERT_EQ(parts.size(), designators.size());
    std::string table = "  part   worst pass band  least stop band\n";
    double last = 1e9;
    for (const auto& part : parts) {
        const std::string designator = part.at("designator");
        EXPECT_EQ(designators.erase(designator), 1u) << designator;
        const double pass = part.at("worstPassLossDbPerPercent"), stop = part.at("leastStopLossDbPerPercent");
        EXPECT_LE(std::max(std::abs(pass), std::abs(stop)), last) << designator;
        last = std::max(std::abs(pass), std::abs(stop));
        char row[96];
        std::snprintf(row, sizeof row, "  %-5s  %+.4f dB       %+.4f dB\n", designator.c_str(),
                      std::abs(pass) < 5e-5 ? 0.0 : pass, std::abs(stop) < 5e-5 ? 0.0 : stop);
        table += row;
    }
    EXPECT_GT(std::abs(parts[0].at("worstPassLossDbPerPercent").get<double>()), 0.01);
    EXPECT_NE(run.out.find(table), std::string::npos) << table << run.out;
    const auto& corners = analysis.at("worstCase");
    EXPECT_LE(corners.at("worstPassDb").get<double>(), corners.at("trialsWorstPassDb").get<double>());
    EXPECT_GE(corners.at("leastStopDb").get<double>(), corners.at("trialsLeastStopDb").get<double>());
    EXPECT_NE(run.out.find("Worst case at C 5 %, R 1 %"), std::string::npos) << run.out;
    EXPECT_FALSE(analysis.at("yield").at("lossyCapacitors"));

    // Lossy capacitors go into the trials, which then are not the corners' circuit.
    const auto lossy = testing::runDesignTool({"--filter", "active", "--edges", "1k,2k", "--series", "E24",
                                               "--tolerance", "R=1%,C=5%", "--trials", "2000", "--q", "C=20",
                                               "--json", "lossy.json"},
                                              directory_);
    ASSERT_EQ(lossy.status, 0) << lossy.err;
    const auto lossyAnalysis = testing::readJson(directory_ / "lossy.json").at("analysis");
    EXPECT_TRUE(lossyAnalysis.at("yield").at("lossyCapacitors"));
    EXPECT_FALSE(lossyAnalysis.at("worstCase").contains("trialsWorstPassDb"));
    EXPECT_EQ(lossyAnalysis.at("sensitivity"), analysis.at("sensitivity"));
    EXPECT_NE(lossy.out.find("Tolerance yield on the E24 values with lossy capacitors: 2000 trials"), std::string::npos)
        << lossy.out;
}

// A cascade fitted to E24 passes where nearest rounding fails, and its
// outputs take the fitted values.
TEST_F(ResponseAnalysis, CascadeFitPassesWhereNearestRoundingFails) {
    const auto run = testing::runDesignTool({"--filter", "active", "--edges", "1k,2k", "--series", "E24", "--fit",
                                             "--json", "record.json", "--parts", "parts.csv"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto analysis = testing::readJson(directory_ / "record.json").at("analysis");
    EXPECT_FALSE(analysis.at("standardValues").at("check").at("passes"));
    const auto& fitted = analysis.at("fittedValues");
    EXPECT_TRUE(fitted.at("check").at("passes"));
    EXPECT_GT(fitted.at("marginDb").get<double>(), fitted.at("nearestMarginDb").get<double>());
    EXPECT_EQ(analysis.at("sensitivity").at("values"), "fitted E24");
    const std::string parts = testing::fileText(directory_ / "parts.csv");
    for (std::size_t k = 0; k < fitted.at("sections").size(); ++k)
        for (const auto& part : fitted.at("sections")[k].at("parts")) {
            const std::string row = part.at("name").get<std::string>() + "." + std::to_string(k + 1) + ",";
            const auto at = parts.find("\n" + row);
            ASSERT_NE(at, std::string::npos) << row << parts;
            EXPECT_DOUBLE_EQ(std::stod(parts.substr(at + 1 + row.size())), part.at("value").get<double>()) << row;
        }
    EXPECT_NE(run.out.find("FAIL, fitted 0."), std::string::npos) << run.out;
}

// A small reader of Touchstone version 1 files of two ports: the option
// line's words, and per line the frequency and the eight numbers.
struct TouchstoneFile {
    std::vector<std::string> options;
    std::vector<std::array<double, 9>> rows;
};

TouchstoneFile readTouchstone(const fs::path& file) {
    TouchstoneFile parsed;
    std::istringstream lines(testing::fileText(file));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '!') continue;
        std::istringstream words(line);
        if (line[0] == '#') {
            words.ignore(1);
            for (std::string word; words >> word;) parsed.options.push_back(word);
            continue;
        }
        std::array<double, 9> row{};
        for (double& value : row) words >> value;
        EXPECT_FALSE(words.fail()) << line;
        parsed.rows.push_back(row);
    }
    return parsed;
}

// |S11|^2 + |S21|^2 = 1 for the lossless ladder at every frequency, with
// its own references, with another one, and for an elliptic band-pass whose
// arms join two resonators; lossy inductors take power.
TEST_F(ResponseAnalysis, TouchstoneFileOfALosslessLadderConservesPower) {
    const std::vector<std::string> joinedArms{"--approximation", "elliptic", "--response", "bandpass",
                                              "--edges", "8k,9k,11k,12.5k", "--stop-db", "-50"};
    for (const std::vector<std::string>& more :
         {std::vector<std::string>{}, std::vector<std::string>{"--ref-ohm", "75"}, joinedArms}) {
        auto arguments = more;
        arguments.insert(arguments.end(), {"--touchstone", "ladder.s2p"});
        const auto run = more == joinedArms ? testing::runDesignTool(arguments, directory_) : design(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const TouchstoneFile file = readTouchstone(directory_ / "ladder.s2p");
        const bool referenced = std::find(more.begin(), more.end(), "--ref-ohm") != more.end();
        EXPECT_EQ(file.options, (std::vector<std::string>{"HZ", "S", "RI", "R", referenced ? "75" : "50"}));
        ASSERT_EQ(file.rows.size(), 801u);
        for (std::size_t k = 0; k < file.rows.size(); ++k) {
            const auto& r = file.rows[k];
            if (k > 0) {
                EXPECT_GT(r[0], file.rows[k - 1][0]);
            }
            EXPECT_NEAR(r[1] * r[1] + r[2] * r[2] + r[3] * r[3] + r[4] * r[4], 1, 1e-9) << r[0];
            EXPECT_NEAR(r[7] * r[7] + r[8] * r[8] + r[5] * r[5] + r[6] * r[6], 1, 1e-9) << r[0];
        }
    }
    ASSERT_EQ(design({"--q", "L=30", "--touchstone", "lossy.s2p"}).status, 0);
    const auto lossy = readTouchstone(directory_ / "lossy.s2p");
    const auto& atPassEdge = *std::min_element(lossy.rows.begin(), lossy.rows.end(), [](const auto& a, const auto& b) {
        return std::abs(a[0] - 1000) < std::abs(b[0] - 1000);
    });
    const double absorbed = 1 - (atPassEdge[1] * atPassEdge[1] + atPassEdge[2] * atPassEdge[2] +
                                 atPassEdge[3] * atPassEdge[3] + atPassEdge[4] * atPassEdge[4]);
    EXPECT_GT(absorbed, 0.01);
}

// A design for -1 dB checked against -0.5 dB fails: a result, not an error.
TEST_F(ResponseAnalysis, AFailedCheckIsReportedWithExitStatusZero) {
    const auto run = testing::runDesignTool({"--edges", "1k,2k", "--check-pass-db", "-0.5"}, directory_);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("margin -0.5000 dB\n  least"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  FAIL\n"), std::string::npos) << run.out;
}

// Without any analysis option the report still ends with the check; a
// chosen order that misses the scheme says so on standard error, for a
// ladder and an active cascade alike. Order 4 reaches
// 10 log10(1 + (10^0.1 - 1) T4(2)^2) = 33.869 dB at 2 kHz, T4(2) = 97.
TEST_F(ResponseAnalysis, EveryReportEndsWithTheCheckAndAMissedSchemeWarns) {
    for (const std::vector<std::string>& kind : {std::vector<std::string>{}, std::vector<std::string>{"--filter", "active"}}) {
        std::vector<std::string> arguments = kind;
        arguments.insert(arguments.end(), {"--edges", "1k,2k"});
        const auto estimated = testing::runDesignTool(arguments, directory_);
        ASSERT_EQ(estimated.status, 0) << estimated.err;
        const bool ladder = kind.empty();  // a cascade's report checks only when an analysis is asked for
        if (ladder) {
            EXPECT_TRUE(estimated.out.ends_with("  PASS\n")) << estimated.out;
        }
        EXPECT_EQ(estimated.err, "");
        arguments.insert(arguments.end(), {"--order", "4"});
        const auto chosen = testing::runDesignTool(arguments, directory_);
        EXPECT_EQ(chosen.status, 0);
        if (ladder) {
            EXPECT_NE(chosen.out.find("least stop-band attenuation -33.8690 dB  at 2.00000 kHz    margin -6.1310 dB\n  FAIL\n"),
                      std::string::npos)
                << chosen.out;
        }
        EXPECT_EQ(chosen.err,
                  "varnel-design: warning: order 4 misses the scheme: worst pass-band attenuation -1.0000 dB, least "
                  "stop-band attenuation -33.8690 dB\n");
    }
}

// An even-order Chebyshev chain rises Ap above A^m in its pass band: judged
// from that peak it shows its ripple of 0.5 dB and meets the scheme, with
// 10 log10(1 + (10^0.05 - 1) T4(3)^2) = 46.0879 dB at 3 kHz, T4(3) = 577.
TEST_F(ResponseAnalysis, EvenOrderActiveChebyshevShowsItsRipple) {
    const auto run = testing::runDesignTool({"--filter", "active", "--edges", "1k,3k", "--pass-db", "-0.5", "--order",
                                             "4", "--equal", "r", "--value", "10k"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"  losses from the largest pass-band gain, +0.5000 dB on A^m at ",
                             "  worst pass-band attenuation -0.5000 dB   at 1.00000 kHz    margin 0.0000 dB\n",
                             "  least stop-band attenuation -46.0879 dB  at 3.00000 kHz    margin 6.0879 dB\n  PASS\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// The record's percentiles are the report's, in the same order.
TEST_F(ResponseAnalysis, RecordAndReportGiveTheSamePercentiles) {
    const auto report = design({"--tolerance", "L=5%,C=5%", "--trials", "400"});
    ASSERT_EQ(report.status, 0) << report.err;
    const auto yield = analysisRecord({"--tolerance", "L=5%,C=5%", "--trials", "400"}).at("yield");
    const auto at = report.out.find("    worst in the pass band  ");
    ASSERT_NE(at, std::string::npos) << report.out;
    double p1 = 0, p50 = 0, p99 = 0;
    ASSERT_EQ(std::sscanf(report.out.c_str() + at, " worst in the pass band %lf dB / %lf dB / %lf dB", &p1, &p50, &p99),
              3);
    EXPECT_LT(p1, p99);
    EXPECT_NEAR(yield.at("worstPassDb").at("p1").get<double>(), p1, 5e-5);
    EXPECT_NEAR(yield.at("worstPassDb").at("p50").get<double>(), p50, 5e-5);
    EXPECT_NEAR(yield.at("worstPassDb").at("p99").get<double>(), p99, 5e-5);
}

TEST_F(ResponseAnalysis, TheSameSeedGivesTheSameTrials) {
    const std::vector<std::string> run{"--tolerance", "L=5%,C=5%", "--distribution", "normal", "--trials", "500"};
    auto withSeed = [&](const char* seed) {
        auto arguments = run;
        arguments.insert(arguments.end(), {"--seed", seed});
        return analysisRecord(arguments).at("yield");
    };
    const auto first = withSeed("7");
    EXPECT_EQ(first, withSeed("7"));
    EXPECT_NE(first.at("worstPassDb"), withSeed("8").at("worstPassDb"));
}

// The trials and the fit's search are the same whatever the number of
// workers, given by --threads or by VARNEL_THREADS.
TEST_F(ResponseAnalysis, TheWorkersDoNotChangeTheResults) {
    const std::vector<std::string> run{"--series", "E12", "--fit", "--tolerance", "L=5%,C=5%", "--trials", "700",
                                       "--json", "record.json"};
    const auto withThreads = [&](std::vector<std::string> more, const std::map<std::string, std::string>& environment) {
        testing::ProgramStart start;
        start.arguments = {"--edges", "1k,2k", "--pass-db", "-0.5", "--check-pass-db", "-1"};
        start.arguments.insert(start.arguments.end(), run.begin(), run.end());
        start.arguments.insert(start.arguments.end(), more.begin(), more.end());
        start.environment = environment;
        start.workDir = directory_;
        const auto done = testing::runProgramWith("varnel-design", start);
        EXPECT_EQ(done.status, 0) << done.err;
        return std::pair{done.out, testing::readJson(directory_ / "record.json")};
    };
    const auto one = withThreads({"--threads", "1"}, {});
    EXPECT_NE(one.first.find("yield"), std::string::npos) << one.first;
    EXPECT_EQ(one, withThreads({"--threads", "2"}, {}));
    EXPECT_EQ(one, withThreads({}, {{"VARNEL_THREADS", "2"}}));
}

TEST_F(ResponseAnalysis, ABadThreadsVariableIsRefusedInOneLine) {
    testing::ProgramStart start;
    start.arguments = {"--edges", "1k,2k", "--tolerance", "C=5%", "--json", "record.json"};
    start.environment = {{"VARNEL_THREADS", "many"}};
    start.workDir = directory_;
    const auto run = testing::runProgramWith("varnel-design", start);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "varnel-design: VARNEL_THREADS: allowed is a whole number 1..1024, not 'many'\n");
    EXPECT_TRUE(testing::entriesOf(directory_).empty());
    start.arguments.insert(start.arguments.end(), {"--threads", "1"});  // the option wins
    EXPECT_EQ(testing::runProgramWith("varnel-design", start).status, 0);
}

struct Refusal {
    const char* name;
    std::vector<std::string> arguments;
    std::string message;  // standard error, without "varnel-design: " and the line feed
};

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class AnalysisRefusals : public ResponseAnalysis, public ::testing::WithParamInterface<Refusal> {};

TEST_P(AnalysisRefusals, SayWhyInOneLineAndWriteNothing) {
    auto arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--edges", "1k,2k", "--json", "record.json"});
    const auto run = testing::runDesignTool(arguments, directory_);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "varnel-design: " + GetParam().message + "\n");
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(testing::entriesOf(directory_).empty());
}

INSTANTIATE_TEST_SUITE_P(
    ResponseAnalysis, AnalysisRefusals,
    ::testing::Values(
        Refusal{"PlotOfUnknownFormat", {"--plot", "plot.jpg"},
                "--plot: allowed is a file ending in .png, .svg or .pdf, not 'plot.jpg'"},
        Refusal{"PlotOverAnotherOutput", {"--plot", "record.json.png", "--spice", "record.json.png"},
                "--plot: record.json.png is already the file of --spice"},
        Refusal{"UnknownSeries", {"--series", "E5"},
                "--series: allowed are E6|E12|E24|E48|E96|E192, for every part or per kind such as R=E96,C=E12, "
                "not 'E5'"},
        Refusal{"KindGivenTwice", {"--series", "R=E96,C=E12,R=E24"},
                "--series: allowed are E6|E12|E24|E48|E96|E192, for every part or per kind such as R=E96,C=E12, "
                "not 'R=E96,C=E12,R=E24'"},
        Refusal{"FitWithoutSeries", {"--fit"}, "--fit: only with --series"},
        Refusal{"QualityOfUnknownPart", {"--q", "R=50"},
                "--q: allowed are L and C with 0 < Q <= 1000000 and an optional @FREQ, such as L=80,C=500 or "
                "L=80,C=500@10k, not 'R=50'"},
        Refusal{"QualityAtNoFrequency", {"--q", "L=50@0"},
                "--q: allowed are L and C with 0 < Q <= 1000000 and an optional @FREQ, such as L=80,C=500 or "
                "L=80,C=500@10k, not 'L=50@0'"},
        Refusal{"QualityGivenTwice", {"--q", "L=50,l=60"}, "--q: l is given twice"},
        Refusal{"QualityOfTheSallenKeyChain", {"--q", "C=500", "--filter", "active", "--topology", "sallen-key-chain"},
                "--q: only for a ladder or an active cascade, not the Sallen-Key chain"},
        Refusal{"SeriesResistanceNegative", {"--esr", "L=-1"},
                "--esr: allowed are L and C with a resistance 0 <= R <= 1G, such as L=2.5,C=50m, not 'L=-1'"},
        Refusal{"SeriesResistanceInFarad", {"--esr", "C=5F"},
                "--esr: allowed are L and C with a resistance 0 <= R <= 1G, such as L=2.5,C=50m, not 'C=5F'"},
        Refusal{"SeriesResistanceGivenTwice", {"--esr", "C=1,c=2"}, "--esr: c is given twice"},
        Refusal{"SeriesResistanceOfTheSallenKeyChain",
                {"--esr", "C=0.1", "--filter", "active", "--topology", "sallen-key-chain"},
                "--esr: only for a ladder or an active cascade, not the Sallen-Key chain"},
        Refusal{"InductorResistanceOfACascade", {"--esr", "L=1", "--filter", "active"},
                "--esr: an active cascade has no inductors; only C=R"},
        Refusal{"TouchstoneOfAnotherKind", {"--touchstone", "ladder.s4p"},
                "--touchstone: allowed is a file ending in .s2p, not 'ladder.s4p'"},
        Refusal{"TouchstoneOverAnotherOutput", {"--touchstone", "a.s2p", "--spice", "a.s2p"},
                "--touchstone: a.s2p is already the file of --spice"},
        Refusal{"ReferenceWithoutTouchstone", {"--ref-ohm", "75"}, "--ref-ohm: only with --touchstone"},
        Refusal{"TouchstoneOfAnActiveFilter", {"--touchstone", "a.s2p", "--filter", "active"},
                "--touchstone: only for a passive filter"},
        Refusal{"CheckLimitAboveZero", {"--check-pass-db", "1"},
                "--check-pass-db: allowed is a loss in dB with -100 < DB < 0, such as -0.5, not '1'"},
        Refusal{"CheckStopAtItsLimit", {"--check-stop-db", "-100"},
                "--check-stop-db: allowed is a loss in dB with -100 < DB < 0, such as -0.5, not '-100'"},
        Refusal{"ToleranceOfAHundredPercent", {"--tolerance", "C=100%"},
                "--tolerance: allowed are L, C and R with 0 <= percent < 100, such as L=5%,C=5%,R=1%, not 'C=100%'"},
        Refusal{"CheckStopAbovePass", {"--check-pass-db", "-3", "--check-stop-db", "-2"},
                "--check-stop-db: allowed is a loss below --check-pass-db (-3)"},
        Refusal{"ToleranceOfUnknownPart", {"--tolerance", "Q=5%"},
                "--tolerance: allowed are L, C and R with 0 <= percent < 100, such as L=5%,C=5%,R=1%, not 'Q=5%'"},
        Refusal{"ToleranceGivenTwice", {"--tolerance", "C=5%,c=1%"}, "--tolerance: c is given twice"},
        Refusal{"NoTrials", {"--tolerance", "C=5%", "--trials", "0"},
                "--trials: allowed is a whole number 1..10000000, not '0'"},
        Refusal{"UnknownDistribution", {"--tolerance", "C=5%", "--distribution", "triangular"},
                "--distribution: allowed are uniform|normal, not 'triangular'"},
        Refusal{"NegativeSeed", {"--tolerance", "C=5%", "--seed", "-1"},
                "--seed: allowed is a whole number 0..18446744073709551615, not '-1'"},
        Refusal{"SeedWithoutTolerance", {"--seed", "3"}, "--seed: only with --tolerance"},
        Refusal{"NoThreads", {"--tolerance", "C=5%", "--threads", "0"},
                "--threads: allowed is a whole number 1..1024, not '0'"},
        Refusal{"ThreadsNotAWholeNumber", {"--threads", "2.5"},
                "--threads: allowed is a whole number 1..1024, not '2.5'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
