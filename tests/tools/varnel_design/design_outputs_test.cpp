// varnel-design's outputs for a table of designs: the record holds the
// library's values at full precision, the netlist simulated by ngspice meets
// the library's own response and the scheme, the parts list agrees with the
// record, and a record read back gives the same design.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "tests/support/program_run.h"
#include "tests/tools/varnel_design/design_cases.h"
#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::DesignCase;

// Active Butterworth designs meet the entered pass-band loss at the edge
// only once the design is denormalised to that loss instead of 3 dB.
constexpr const char* kActiveButterworthNote =
    "active Butterworth: the pass-band edge needs the denormalisation to the entered loss";

// For each case, the fixture runs the tool once to write a record, a netlist and a parts list into
// a fresh directory. It then parses the record and designs the same filter through the library
// from the case's own inputs. Every test compares the tool's files against that library design.
class DesignOutputs : public ::testing::TestWithParam<DesignCase> {
protected:
    void SetUp() override {
        directory_ = testing::freshDirectory("varnel-design-outputs");
        auto arguments = GetParam().arguments;
        // Each option is followed by its name minus the two dashes plus ".out", so `--json` writes
        // `json.out`, `--spice` writes `spice.out` and `--parts` writes `parts.out`.
        for (const char* option : {"--json", "--spice", "--parts"}) {
            arguments.push_back(option);
            arguments.push_back(std::string(option).substr(2) + ".out");
        }
        const auto run = testing::runDesignTool(arguments, directory_);
        ASSERT_EQ(run.status, 0) << run.err;
        // With every output sent to a file, the tool must print nothing to either stream.
        ASSERT_EQ(run.err, "");
        ASSERT_EQ(run.out, "");
        record_ = json::parse(testing::fileText(directory_ / "json.out"));
        design_ = filter::design(GetParam().requirements, GetParam().options);
    }
    // The directory is removed after each test, so the next test's `SetUp` starts from nothing.
    void TearDown() override { fs::remove_all(directory_); }

    // The record's element of this designator.
    const json& element(const std::string& designator) const {
        // Searches the record's elements in order and returns the first entry whose designator
        // matches.
        for (const auto& entry : record_["elements"])
            if (entry["designator"] == designator) return entry;
        static const json none;
        // `ADD_FAILURE` is non-fatal, so the test goes on after a missing designator and reports
        // every other mismatch too.
        ADD_FAILURE() << "no element " << designator;
        return none;
    }

    // A chain's losses from its largest pass-band gain, as the netlist gives them.
    std::vector<filter::ResponsePoint> libraryResponse(std::span<const double> frequenciesHz) const {
        // A ladder's response is used as it comes. Only a Sallen-Key chain needs the shift below.
        if (const auto* ladder = std::get_if<filter::Ladder>(&design_.result))
            return filter::response(*ladder, frequenciesHz);
        const auto& chain = std::get<filter::SallenKeyChain>(design_.result);
        auto points = filter::response(chain, frequenciesHz);
        const double referenceDb = filter::checkScheme(chain, design_.requirements).referenceLossDb;
        // Subtracting the chain's reference loss from `checkScheme` moves each point by the same
        // amount, so the losses count from the largest pass-band gain as the ngspice measures do.
        // For example, a point of 2 dB with a reference of 0.5 dB becomes 1.5 dB.
        for (auto& point : points) point.attenuationDb -= referenceDb;
        return points;
    }

    fs::path directory_;
    json record_;
    filter::Design design_;
};

// Values are compared with exact equality, so the record must hold each double exactly as the
// library computed it.
TEST_P(DesignOutputs, RecordHoldsTheLibrarysValuesAtFullPrecision) {
    EXPECT_EQ(record_["format"], "varnel-design-record");
    EXPECT_EQ(record_["order"], design_.order);
    EXPECT_EQ(record_["orderEstimate"]["order"], design_.estimate.order);
    EXPECT_EQ(record_["orderEstimate"]["realOrder"].get<double>(), design_.estimate.realOrder);
    EXPECT_EQ(record_["prototype"]["g"].get<std::vector<double>>(), design_.prototype.g);
    if (const auto* ladder = std::get_if<filter::Ladder>(&design_.result)) {
        EXPECT_EQ(record_["rinOhm"].get<double>(), ladder->sourceOhm);
        EXPECT_EQ(record_["routOhm"].get<double>(), ladder->loadOhm);
        for (const auto& part : ladder->elements) {
            const std::string index = std::to_string(part.index);
            const char* arm = part.arm == filter::Arm::Series ? "series" : "shunt";
            // Only an inductor skips the C check and only a capacitor skips the L check. A
            // resonator element is therefore checked as both an L and a C that share its index.
            if (part.kind != filter::LadderElementKind::Capacitor) {
                EXPECT_EQ(element("L" + index)["value"].get<double>(), part.inductanceHenry) << "L" << index;
                EXPECT_EQ(element("L" + index)["placement"], arm);
            }
            if (part.kind != filter::LadderElementKind::Inductor) {
                EXPECT_EQ(element("C" + index)["value"].get<double>(), part.capacitanceFarad) << "C" << index;
                EXPECT_EQ(element("C" + index)["placement"], arm);
            }
        }
        // Plain inductors and capacitors give one record entry each, and each series or parallel
        // resonator gives two. For example, three plain parts and two resonators must give 3 + 2 *
        // 2 = 7 elements.
        EXPECT_EQ(record_["elements"].size(), static_cast<std::size_t>(std::count_if(
            ladder->elements.begin(), ladder->elements.end(), [](const auto& part) {
                return part.kind == filter::LadderElementKind::Inductor ||
                       part.kind == filter::LadderElementKind::Capacitor;
            })) + 2 * std::count_if(ladder->elements.begin(), ladder->elements.end(), [](const auto& part) {
                return part.kind == filter::LadderElementKind::SeriesResonator ||
                       part.kind == filter::LadderElementKind::ParallelResonator;
            }));
    } else {
        const auto& chain = std::get<filter::SallenKeyChain>(design_.result);
        EXPECT_EQ(record_["gain"].get<double>(), chain.gain);
        EXPECT_EQ(record_["sections"], chain.sections.size());
        for (const auto& position : chain.positions) {
            // Each position of the chain contributes two parts, its solved part and its common
            // part. Each is named R or C by its kind and numbered by the position's index.
            for (const filter::Part& part : {position.solved, position.common}) {
                std::string designator(1, part.kind == filter::PartKind::Resistor ? 'R' : 'C');
                designator += std::to_string(position.index);
                EXPECT_EQ(element(designator)["value"].get<double>(), part.value) << designator;
                EXPECT_EQ(element(designator)["section"], position.section) << designator;
            }
        }
        // The two parts per position must be all the record lists, with no others.
        EXPECT_EQ(record_["elements"].size(), 2 * chain.positions.size());
    }
}

TEST_P(DesignOutputs, NetlistInNgspiceMeetsTheLibrarysResponseAndTheScheme) {
    const auto& requirements = GetParam().requirements;
    const auto measures = testing::ngspiceMeasures(directory_ / "spice.out");
    const bool bandFilter =
        requirements.response == filter::Response::BandPass || requirements.response == filter::Response::BandReject;
    // Band-pass and band-reject designs have four edges and the other responses have two, so only
    // those edges are taken from `edgeHz`.
    const int edges = bandFilter ? 4 : 2;
    const std::vector<double> edgesHz(requirements.edgeHz.begin(), requirements.edgeHz.begin() + edges);
    const auto library = libraryResponse(edgesHz);
    for (int k = 0; k < edges; ++k) {
        const std::string name = "att_f" + std::to_string(k + 1);
        ASSERT_TRUE(measures.contains(name)) << name << " missing in ngspice's output";
        const double gainDb = measures.at(name);
        // The measure names run `att_f1` to `att_f4` in edge order. Low-pass passes at f1,
        // high-pass at f2, band-pass at f2 and f3, and band-reject at f1 and f4. Every other edge
        // is a stop edge.
        const bool passEdge = requirements.response == filter::Response::LowPass   ? k == 0
                              : requirements.response == filter::Response::HighPass ? k == 1
                              : requirements.response == filter::Response::BandPass ? k == 1 || k == 2
                                                                                    : k == 0 || k == 3;
        if (passEdge) {
            // ngspice gives gain in dB while the library gives attenuation, so the library value
            // is negated before the 0.001 dB comparison.
            EXPECT_NEAR(gainDb, -library[static_cast<std::size_t>(k)].attenuationDb, 0.001) << name;
            EXPECT_GE(gainDb, requirements.passAttenuationDb - 0.001)
                << name << (GetParam().waitsForActiveButterworthMend ? std::string(": ") + kActiveButterworthNote : "");
        } else {
            // A stop edge must reach the stop attenuation itself, with no tolerance.
            EXPECT_LE(gainDb, requirements.stopAttenuationDb) << name;
        }
    }
}

TEST_P(DesignOutputs, PartsListHasOneRowPerElementOfTheRecord) {
    std::istringstream csv(testing::fileText(directory_ / "parts.out"));
    std::string line;
    std::getline(csv, line);
    // Rows end in CRLF, and `getline` strips only the "\n", so the "\r" stays in the text
    // compared.
    EXPECT_EQ(line, "designator,value,unit,role\r");
    std::size_t rows = 0;
    // The elements, then the gain resistors of an active design with A > 1.
    auto parts = record_["elements"];
    // Gain resistors follow all the elements in the parts list, so they are appended after them to
    // keep the rows in the same order.
    if (record_.contains("gainResistors"))
        for (const auto& resistor : record_["gainResistors"]) parts.push_back(resistor);
    for (const auto& entry : parts) {
        ASSERT_TRUE(std::getline(csv, line));
        ++rows;
        std::istringstream row(line);
        std::string designator, value, unit;
        // Only the first three fields are read, and the role column is not compared.
        std::getline(row, designator, ',');
        std::getline(row, value, ',');
        std::getline(row, unit, ',');
        EXPECT_EQ(designator, entry["designator"]);
        // The text value must parse back to exactly the record's double.
        EXPECT_EQ(std::stod(value), entry["value"].get<double>()) << designator;
        EXPECT_EQ(unit, entry["unit"]);
    }
    // Once every expected row is consumed, any further line is an extra row.
    EXPECT_FALSE(std::getline(csv, line)) << "extra row " << line;
    EXPECT_EQ(rows, parts.size());
}

// Reading the record back must rebuild the record and the netlist byte for byte.
TEST_P(DesignOutputs, RecordReadBackGivesTheSameDesign) {
    const auto run = testing::runDesignTool({"--from", "json.out", "--json", "again.json", "--spice", "again.cir"},
                                            directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::fileText(directory_ / "again.json"), testing::fileText(directory_ / "json.out"));
    EXPECT_EQ(testing::fileText(directory_ / "again.cir"), testing::fileText(directory_ / "spice.out"));
}

// `ValuesIn` iterates the shared static table, and each instance takes the case's name as its test
// name.
INSTANTIATE_TEST_SUITE_P(Designs, DesignOutputs, ::testing::ValuesIn(testing::designCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
