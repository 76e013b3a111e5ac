// varnel-design against designer itself, for the same designs entered in
// designer's dialogs: the report agrees with the result screen's listing to
// its three decimals, the picture is the result screen designer records, the
// picture file is the one designer stores, and the design record designer
// writes beside it gives the same design back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_cases.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::DesignCase;

constexpr const char* kClosingPrompt = "Save on disk / Change requirements / Quit";
// The status line: the 13 bottom rows of the screen.
constexpr int kStatusRows = 13;

// Multiples of the unit's prefixes, as both the screen and the report write them.
double prefixFactor(const std::string& unit) {
    static const std::map<std::string, double> kFactors{
        {"p", 1e-12}, {"n", 1e-9}, {"\u00b5", 1e-6}, {"m", 1e-3}, {"", 1}, {"k", 1e3}, {"M", 1e6}, {"G", 1e9}};
    for (const char* base : {"H", "F", "\u03a9"})
        if (unit.ends_with(base)) return kFactors.at(unit.substr(0, unit.size() - std::string(base).size()));
    ADD_FAILURE() << "unit " << unit;
    return 0;
}

struct ShownValue {
    double number = 0;  // as written
    double factor = 1;  // of its prefix
};

// "L1 =  16.989 mH" on the screen, "  L1   = 16.98885 mH   series arm" in
// the report: designator, number, unit.
std::map<std::string, ShownValue> valuesIn(const std::vector<std::string>& lines) {
    std::map<std::string, ShownValue> values;
    for (const auto& line : lines) {
        char designator[16], unit[16];
        double number = 0;
        if (std::sscanf(line.c_str(), " %15[A-Z0-9] = %lf %15s", designator, &number, unit) == 3 &&
            std::string(designator).find_first_of("0123456789") != std::string::npos)
            values[designator] = {number, prefixFactor(unit)};
    }
    return values;
}

// designer run from the keys of a design to its result screen, stored as
// FILTER1 with its record, with every screen recorded.
class DesignerAgreement : public ::testing::TestWithParam<DesignCase> {
protected:
    void SetUp() override {
        directory_ = testing::freshDirectory("varnel-design-agreement");
        record_ = directory_ / "record";
        const auto run = testing::runProgram("designer", GetParam().designerKeys + "SFILTER1\nY\x1b",
                                             {{"VARNEL_RECORD", record_.string()}}, directory_);
        ASSERT_EQ(run.status, 0) << run.err;
        resultScreen_ = lastResultScreen();
        ASSERT_FALSE(resultScreen_.is_null()) << "designer showed no result screen";
    }
    void TearDown() override { fs::remove_all(directory_); }

    // The snapshot taken while the closing prompt waited for Save.
    json lastResultScreen() const {
        json found;
        for (int key = 0;; ++key) {
            char name[16];
            std::snprintf(name, sizeof name, "%04d.json", key);
            if (!fs::exists(record_ / name)) return found;
            const json screen = testing::readJson(record_ / name);
            if (screen["mode"] != "graphics") continue;
            for (const auto& text : screen["texts"])
                if (text["text"] == kClosingPrompt) found = screen;
        }
    }

    std::vector<std::string> screenTexts() const {
        std::vector<std::string> texts;
        for (const auto& text : resultScreen_["texts"]) texts.push_back(text["text"]);
        return texts;
    }

    testing::DesignToolRun design(std::vector<std::string> extra) const {
        auto arguments = GetParam().arguments;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return testing::runDesignTool(arguments, directory_);
    }

    fs::path directory_;
    fs::path record_;
    json resultScreen_;
};

TEST_P(DesignerAgreement, ReportAgreesWithTheResultScreenToItsThreeDecimals) {
    const auto run = design({});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> reportLines;
    std::istringstream report(run.out);
    for (std::string line; std::getline(report, line);) reportLines.push_back(line);
    auto reported = valuesIn(reportLines);
    // The gain resistors RFn and RGn are the report's own: designer's screen
    // gives only the gain A.
    std::erase_if(reported, [](const auto& entry) {
        return entry.first.starts_with("RF") || entry.first.starts_with("RG");
    });
    const auto shown = valuesIn(screenTexts());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(reported.size(), shown.size());
    for (const auto& [designator, onScreen] : shown) {
        ASSERT_TRUE(reported.contains(designator)) << designator << " missing in\n" << run.out;
        const ShownValue& inReport = reported.at(designator);
        // The report's value in the screen's prefix: it may differ only by the
        // screen's rounding to three decimals and the report's to 7 digits.
        const double scaled = inReport.number * inReport.factor / onScreen.factor;
        EXPECT_NEAR(scaled, onScreen.number, 0.0005 + std::fabs(scaled) * 5e-7 + 1e-12) << designator;
    }
}

TEST_P(DesignerAgreement, PictureIsTheResultScreenDesignerRecords) {
    ASSERT_EQ(design({"--picture", "result.png"}).status, 0);
    const auto drawn = testing::readPalettePng(directory_ / "result.png");
    const auto recorded = testing::readPalettePng(record_ / resultScreen_["png"].get<std::string>());
    ASSERT_EQ(drawn.width, 640);
    ASSERT_EQ(drawn.height, recorded.height);
    EXPECT_EQ(drawn.paletteBytes, recorded.paletteBytes);
    // Designer's screen has the closing prompt on its status line; the
    // picture is the result alone.
    const auto statusStart = static_cast<std::size_t>(drawn.width) * (drawn.height - kStatusRows);
    int promptPixels = 0;
    for (std::size_t k = 0; k < drawn.pixels.size(); ++k) {
        if (k < statusStart) {
            ASSERT_EQ(drawn.pixels[k], recorded.pixels[k]) << "first difference at row " << k / drawn.width;
        } else {
            ASSERT_EQ(drawn.pixels[k], 0) << "status line drawn at row " << k / drawn.width;
            promptPixels += recorded.pixels[k] != 0;
        }
    }
    EXPECT_GT(promptPixels, 0) << "the recorded status line should hold the closing prompt";
}

TEST_P(DesignerAgreement, PictureFileIsTheOneDesignerStores) {
    ASSERT_EQ(design({"--obr", "MADE.OBR"}).status, 0);
    const std::string stored = testing::fileText(directory_ / "FILTER1.OBR");
    ASSERT_EQ(stored.size(), 401u * 81u);
    EXPECT_TRUE(testing::fileText(directory_ / "MADE.OBR") == stored);
}

TEST_P(DesignerAgreement, DesignersRecordGivesTheSameDesignBack) {
    ASSERT_TRUE(fs::exists(directory_ / "FILTER1.JSON"));
    const auto fromRecord =
        testing::runDesignTool({"--from", "FILTER1.JSON", "--obr", "AGAIN.OBR", "--json", "again.json"}, directory_);
    ASSERT_EQ(fromRecord.status, 0) << fromRecord.err;
    EXPECT_TRUE(testing::fileText(directory_ / "AGAIN.OBR") == testing::fileText(directory_ / "FILTER1.OBR"));
    ASSERT_EQ(design({"--json", "options.json"}).status, 0);
    const json again = json::parse(testing::fileText(directory_ / "again.json"));
    const json options = json::parse(testing::fileText(directory_ / "options.json"));
    EXPECT_EQ(again["requirements"], options["requirements"]);
    EXPECT_EQ(again["order"], options["order"]);
    ASSERT_EQ(again["elements"].size(), options["elements"].size());
    // designer reaches the same values by its own unit arithmetic (1 kHz
    // typed as 1 in kHz, 10 kOhm as 10 in kOhm): equal but for the last bits.
    for (std::size_t k = 0; k < again["elements"].size(); ++k) {
        const double value = options["elements"][k]["value"];
        EXPECT_EQ(again["elements"][k]["designator"], options["elements"][k]["designator"]);
        EXPECT_NEAR(again["elements"][k]["value"].get<double>(), value, std::fabs(value) * 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignerAgreement, ::testing::ValuesIn(testing::designCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
