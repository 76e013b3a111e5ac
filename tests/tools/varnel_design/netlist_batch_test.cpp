// Every kind of netlist runs under `ngspice -b` as a script or Makefile runs
// it: exit status 0, no note of a source without a value, and the
// attenuation at every band edge printed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/tools/varnel_design/design_tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

struct NetlistCase {
    const char* name;
    std::vector<std::string> arguments;
    int edges;
};

void PrintTo(const NetlistCase& c, std::ostream* out) { *out << c.name; }

class NetlistBatch : public ::testing::TestWithParam<NetlistCase> {
protected:
    void SetUp() override {
        directory_ = fs::temp_directory_path() / ("varnel_batch_" + std::string(GetParam().name));
        fs::create_directories(directory_);
    }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_P(NetlistBatch, RunsToExitStatusZeroWithoutNotes) {
    auto arguments = GetParam().arguments;
    arguments.insert(arguments.end(), {"--spice", "filter.cir"});
    const auto run = testing::runDesignTool(arguments, directory_);
    ASSERT_EQ(run.status, 0) << run.err;
    const testing::NgspiceBatch batch = testing::ngspiceBatch(directory_ / "filter.cir");
    EXPECT_EQ(batch.status, 0) << batch.output;
    EXPECT_EQ(batch.output.find("has no value"), std::string::npos) << batch.output;
    for (int k = 1; k <= GetParam().edges; ++k)
        EXPECT_NE(batch.output.find("att_f" + std::to_string(k) + " = "), std::string::npos) << batch.output;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NetlistBatch,
    ::testing::Values(NetlistCase{"Ladder", {"--edges", "1k,2k"}, 2},
                      NetlistCase{"LossyLadder", {"--response", "bandpass", "--edges", "1k,2k,3k,5k", "--q", "L=80,C=500"}, 4},
                      NetlistCase{"SallenKeyChain", {"--filter", "active", "--topology", "sallen-key-chain", "--edges", "1k,2k"}, 2},
                      NetlistCase{"Cascade", {"--filter", "active", "--response", "bandreject", "--approximation", "elliptic",
                                              "--edges", "800,950,1050,1250"}, 4},
                      NetlistCase{"CascadeWithGbw", {"--filter", "active", "--edges", "1k,2k", "--gbw", "1M"}, 2},
                      NetlistCase{"CascadeWithLossyCapacitors", {"--filter", "active", "--edges", "1k,2k", "--q", "C=50"}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace varnel
