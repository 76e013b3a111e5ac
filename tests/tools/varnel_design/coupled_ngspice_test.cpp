// A coupled-resonator band-pass filter as an engineer builds it: the
// 10.7 MHz, 1 % Chebyshev filter of five 1 uH resonators between 50 ohm,
// simulated by ngspice from the program's netlist as written and from a
// netlist built by hand out of the parts list alone, densely over the pass
// band and at the stop edges.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

constexpr double kPassDb = -0.1;
constexpr double kStopDb = -30;
// f0 = sqrt(f2 f3) = 10.7 MHz, f3 - f2 = 107 kHz; stop edges 2.2 times as far apart.
const std::vector<std::string> kEdges{"10.583M", "10.6466M", "10.7536M", "10.8183M"};

std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) fields.push_back(std::move(field)), field.clear();
        else if (c != '\r') field += c;
    }
    fields.push_back(field);
    return fields;
}

// The filter from the parts list's rows in order: a series arm takes the
// signal to a new node, a shunt part goes from the present node to ground.
std::string netlistFromParts(const std::string& partsCsv, int& resonatorInductors) {
    std::istringstream rows(partsCsv);
    std::string line;
    std::getline(rows, line);
    std::ostringstream out;
    out << "parts list\nV1 src 0 AC 2\nRin src n0 50\n";
    int node = 0;
    resonatorInductors = 0;
    while (std::getline(rows, line)) {
        const auto fields = csvFields(line);
        if (fields.size() < 4) continue;
        const bool series = fields[3].rfind("series arm", 0) == 0;
        if (!series && fields[0][0] == 'L' && std::stod(fields[1]) == 1e-6) ++resonatorInductors;
        if (series) {
            out << fields[0] << " n" << node << " n" << node + 1 << " " << fields[1] << "\n";
            ++node;
        } else {
            out << fields[0] << " n" << node << " 0 " << fields[1] << "\n";
        }
    }
    out << "Rout n" << node << " 0 50\n.control\nset numdgt=10\n";
    out << "ac lin 801 10.6466meg 10.7536meg\nlet worst_pass = vecmin(db(v(n" << node << ")))\nprint worst_pass\n";
    for (const char* edge : {"10.583meg", "10.8183meg"})
        out << "ac lin 1 " << edge << " " << edge << "\nlet stop_edge = db(v(n" << node << "))\nprint stop_edge\n";
    out << ".endc\n.end\n";
    return out.str();
}

TEST(CoupledResonatorFilter, BuiltFromThePartsListInNgspiceMeetsItsScheme) {
    const auto directory = std::filesystem::temp_directory_path() / ("varnel-coupled-" + std::to_string(::getpid()));
    std::filesystem::create_directories(directory);
    std::vector<std::string> arguments{"--response", "bandpass",   "--pass-db", "-0.1",          "--stop-db",
                                       "-30",        "--ladder",   "coupled",   "--resonator-l", "1u",
                                       "--spice",    "net.cir",    "--parts",   "parts.csv",     "--edges"};
    arguments.push_back(kEdges[0] + "," + kEdges[1] + "," + kEdges[2] + "," + kEdges[3]);
    const auto run = testing::runDesignTool(arguments, directory);
    ASSERT_EQ(run.status, 0) << run.err;

    const auto measures = testing::ngspiceMeasures(directory / "net.cir");
    ASSERT_EQ(measures.size(), 4u) << "ngspice did not simulate the written netlist";
    EXPECT_GE(measures.at("att_f2"), kPassDb);
    EXPECT_GE(measures.at("att_f3"), kPassDb);
    EXPECT_LE(measures.at("att_f1"), kStopDb);
    EXPECT_LE(measures.at("att_f4"), kStopDb);

    int resonatorInductors = 0;
    {
        std::ofstream built(directory / "built.cir");
        built << netlistFromParts(testing::fileText(directory / "parts.csv"), resonatorInductors);
    }
    EXPECT_EQ(resonatorInductors, 5);
    const std::string command = "ngspice -b '" + (directory / "built.cir").string() + "' 2>&1";
    std::vector<double> stopEdges;
    double worstPass = 1;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        double value = 0;
        if (std::sscanf(line, "worst_pass = %lf", &value) == 1) worstPass = value;
        if (std::sscanf(line, "stop_edge = %lf", &value) == 1) stopEdges.push_back(value);
    }
    ::pclose(pipe);
    // The transducer gain: the source is 2 V behind 50 ohm into 50 ohm.
    EXPECT_LE(worstPass, 0);
    EXPECT_GE(worstPass, kPassDb) << "the pass band over 801 points";
    ASSERT_EQ(stopEdges.size(), 2u);
    for (double gainDb : stopEdges) EXPECT_LE(gainDb, kStopDb);
    std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace varnel
