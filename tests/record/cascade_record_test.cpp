// A cascade's design record read back with --from: the same cascade to the
// last digit (record, report, netlist, parts list, analyses), the part
// values as the record gives them rather than designed again, and a record
// that describes no cascade refused in one line.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct RecordCase {
    const char* name;
    std::vector<std::string> design;    // the options of the first run
    std::vector<std::string> analysis;  // given to both runs
};

void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class CascadeRecord : public ::testing::TestWithParam<RecordCase> {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-cascade-record"); }
    void TearDown() override { fs::remove_all(directory_); }

    testing::DesignToolRun run(std::vector<std::string> arguments, const std::string& stem) {
        const auto& analysis = GetParam().analysis;
        arguments.insert(arguments.end(), analysis.begin(), analysis.end());
        for (const char* option : {"--json", "--spice", "--parts"})
            arguments.insert(arguments.end(), {option, stem + (option + 2)});
        return testing::runDesignTool(arguments, directory_);
    }
    std::string file(const std::string& name) { return testing::fileText(directory_ / name); }
    fs::path directory_;
};

TEST_P(CascadeRecord, ReadBackGivesTheSameCascadeToTheLastDigit) {
    const auto first = run(GetParam().design, "first.");
    ASSERT_EQ(first.status, 0) << first.err;
    const auto again = run({"--from", "first.json"}, "again.");
    ASSERT_EQ(again.status, 0) << again.err;
    for (const char* output : {"json", "spice", "parts"})
        EXPECT_EQ(file(std::string("again.") + output), file(std::string("first.") + output)) << output;
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.err, first.err);
}

INSTANTIATE_TEST_SUITE_P(
    Cascades, CascadeRecord,
    ::testing::Values(
        RecordCase{"ChebyshevBandPassMfb",
                   {"--filter", "active", "--response", "bandpass", "--topology", "mfb", "--order", "3", "--edges",
                    "2k,6k,15k,45k"},
                   {}},
        RecordCase{"EllipticBandRejectSlowOpAmps",
                   {"--filter", "active", "--approximation", "elliptic", "--response", "bandreject", "--order", "4",
                    "--edges", "800,950,1050,1250", "--gbw", "1M", "--slew", "0.5"},
                   {}},
        RecordCase{"InverseChebyshevLowPassFittedValuesAndYield",
                   {"--filter", "active", "--approximation", "inverse-chebyshev", "--edges", "1k,1.5k", "--value",
                    "4.7n"},
                   {"--series", "E24", "--fit", "--tolerance", "C=5,R=1", "--trials", "200"}},
        RecordCase{"ChebyshevLowPassLossyCapacitors",
                   {"--filter", "active", "--edges", "1k,2k"},
                   {"--q", "C=100", "--esr", "C=2"}},
        RecordCase{"ButterworthHighPassEqualComponentOddOrder",
                   {"--filter", "active", "--approximation", "butterworth", "--response", "highpass", "--order",
                    "5", "--topology", "sallen-key-equal", "--edges", "1k,3k"},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

class CascadeRecordParts : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("varnel-design-cascade-parts"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

// A record whose part was changed by hand (a resistor rounded to a value in
// stock) gives that value, and the response it makes, not the designed one.
TEST_F(CascadeRecordParts, ThePartsAreTheRecordsNotDesignedAgain) {
    const auto first = testing::runDesignTool(
        {"--filter", "active", "--order", "2", "--edges", "1k,2k", "--json", "first.json", "--check-pass-db", "-1"}, directory_);
    ASSERT_EQ(first.status, 0) << first.err;
    json record = json::parse(testing::fileText(directory_ / "first.json"));
    json& part = record["sections"][0]["parts"][0];
    ASSERT_EQ(part["name"], "R1");
    part["value"] = 10000.0;
    record.erase("analysis");
    std::ofstream(directory_ / "edited.json") << record.dump(2);
    const auto again = testing::runDesignTool(
        {"--from", "edited.json", "--spice", "again.cir", "--json", "again.json", "--check-pass-db", "-1"}, directory_);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(testing::fileText(directory_ / "again.cir").find("R1_1 in s1_2 10000\n"), std::string::npos)
        << testing::fileText(directory_ / "again.cir");
    const json read = json::parse(testing::fileText(directory_ / "again.json"));
    EXPECT_EQ(read["sections"][0]["parts"][0]["value"], 10000.0);
    const json designed = json::parse(testing::fileText(directory_ / "first.json"));
    EXPECT_NE(read["analysis"]["exact"]["worstPassDb"], designed["analysis"]["exact"]["worstPassDb"]);
}

// A fit cut short by its time budget: the report is whole, says the set is
// the best found so far and counts its astronomical combinations in words;
// the record says how the search ended.
TEST_F(CascadeRecordParts, FitStoppedByItsBudgetReportsTheBestSetSoFar) {
    const auto run = testing::runDesignTool({"--filter", "active", "--edges", "1k,1.2k", "--order", "20", "--gbw", "1M",
                                             "--series", "E96", "--fit", "--fit-seconds", "0.1", "--json", "fit.json"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("(astronomically many) combinations; stopped by the time budget after"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("the best set found so far"), std::string::npos);
    EXPECT_NE(run.out.find("Sensitivity of the fitted E96 values"), std::string::npos);
    const json record = json::parse(testing::fileText(directory_ / "fit.json"));
    EXPECT_EQ(record["analysis"]["fittedValues"]["end"], "budget");
    EXPECT_GT(record["analysis"]["fittedValues"]["combinationsLog10"].get<double>(), 30);
}

}  // namespace
}  // namespace varnel
