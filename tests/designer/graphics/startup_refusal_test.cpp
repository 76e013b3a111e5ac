// designer started on an adapter it cannot use, as a user would meet it.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/program_run.h"

namespace varnel {
namespace {

// Splits captured output on newlines. A trailing newline adds no empty last line, and an empty
// text gives no lines, so the size check below counts only rows the program really wrote.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

class RefusedAdapter : public ::testing::TestWithParam<const char*> {};

// Each adapter named below must end the run with status 0 and nothing on standard error. The tenth
// captured row holds the message after 17 spaces, so it starts at column 18, and every other row
// is empty.
TEST_P(RefusedAdapter, EndsWithImproperGraphicCardAtColumnEighteenRowTen) {
    const auto run = testing::runProgram("designer", "", {{"VARNEL_ADAPTER", GetParam()}});
    EXPECT_EQ(run.status, 0);
    const auto screen = lines(run.out);
    ASSERT_GE(screen.size(), 10u);
    EXPECT_EQ(screen[9], std::string(17, ' ') + "Improper graphic card.");
    for (std::size_t row = 0; row < screen.size(); ++row) {
        if (row == 9) continue;
        EXPECT_EQ(screen[row], "") << "row " << row + 1;
    }
    EXPECT_EQ(run.err, "");
}

// Runs the refusal test once for each of the three adapter names.
INSTANTIATE_TEST_SUITE_P(CgaHerculesEga64, RefusedAdapter, ::testing::Values("cga", "hercules", "ega64"));

// A name the program does not know fails with a non-zero status instead, and standard error gives
// one line listing every accepted name.
TEST(AdapterChoice, UnknownAdapterNameEndsWithAOneLineReason) {
    const auto run = testing::runProgram("designer", "", {{"VARNEL_ADAPTER", "svga"}});
    EXPECT_NE(run.status, 0);
    EXPECT_EQ(run.err,
              "designer: VARNEL_ADAPTER: unknown adapter \"svga\" (vga, ega, egamono, cga, hercules or ega64)\n");
}

}  // namespace
}  // namespace varnel
