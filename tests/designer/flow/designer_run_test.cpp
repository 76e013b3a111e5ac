// designer run from a keystroke script, as a user would from a key file.

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace varnel {
namespace {

using testing::freshDirectory;
using testing::readJson;
using testing::runProgram;

TEST(DesignerRun, WalksFromTheTitleScreenThroughTheRequirementsWithSnapshots) {
    const auto record = freshDirectory("record");
    const auto run = runProgram("designer", "PTLP-1\n-40\nK1\n2\nP", {{"VARNEL_RECORD", record.string()}});
    // After P the design pass asks whether to change the order; the keys end there.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "designer: keyboard input ended\n");
    const auto order = readJson(record / "final.json");
    EXPECT_EQ(order["keys"], 17);
    EXPECT_EQ(order["rows"][1].get<std::string>().substr(0, 41), " The order is  5; do you want change it ?");

    const auto first = readJson(record / "0000.json");
    EXPECT_EQ(first["mode"], "text");
    EXPECT_EQ(first["keys"], 0);
    EXPECT_EQ(first["rows"][4], std::string(" ►       V A R N E L         ◄ ").insert(0, 22, ' ') + std::string(27, ' '));
    EXPECT_EQ(first["rows"][13].get<std::string>().substr(0, 41), " Choose type of filter : Active / Passive");
    EXPECT_EQ(first["attrs"][4].get<std::string>().substr(0, 4), "3030");
    EXPECT_EQ(first["cursor"], nlohmann::json::array({42, 14}));

    // After P, T, L, P: the scheme with the pass-band prompt, the cursor in its field.
    const auto scheme = readJson(record / "0004.json");
    EXPECT_EQ(scheme["rows"][16].get<std::string>().substr(0, 52), "  Max. attenuation in the  p a s s   band  (< 0 dB):");
    // The number is typed three columns after the end of the question.
    EXPECT_EQ(scheme["cursor"], nlohmann::json::array({56, 17}));
    EXPECT_EQ(scheme["rows"][2].get<std::string>().substr(0, 9), "     ? ..");

    const auto last = readJson(record / "0016.json");
    EXPECT_EQ(last["rows"][23].get<std::string>().substr(29, 16), "Proceed / Repeat");
    EXPECT_EQ(last["tones"], 0);
    EXPECT_EQ(last["rows"][1].get<std::string>().substr(36, 7), "  2.000");
    EXPECT_EQ(last["rows"][2].get<std::string>().substr(0, 9), "    -1.00");
    EXPECT_EQ(last["rows"][10].get<std::string>().substr(30, 7), "  1.000");
    EXPECT_EQ(last["rows"][12].get<std::string>().substr(33, 7), " [kHz] ");
    std::filesystem::remove_all(record);
}

TEST(DesignerRun, EndsWithStatus3WhenTheKeysRunOut) {
    const auto run = runProgram("designer", "PT");
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "designer: keyboard input ended\n");
    EXPECT_NE(run.out.find(" choose aproximation : Tchebychev"), std::string::npos);
}

TEST(DesignerRun, CommandLine) {
    struct Case {
        std::string argument;
        int status;
    };
    for (const auto& c : {Case{"--help", 0}, Case{"--version", 0}, Case{"--bogus", 2}}) {
        const std::string command = (testing::buildDir() / "designer").string() + " " + c.argument + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WEXITSTATUS(status), c.status) << c.argument;
    }
}

}  // namespace
}  // namespace varnel
