// The terminal front-end as a user meets it: designer runs in a tmux pane.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/tmux_session.h"

namespace varnel {
namespace {

using testing::TmuxSession;

// Each test gets its own tmux session running designer in the terminal front-end; a wrapping
// script saves the stty -g settings before and after the run.
class TerminalFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        // status is written before after, and after appears only through mv, so once after exists
        // both files are complete; the sleep keeps the pane open to be read.
        session_ = std::make_unique<TmuxSession>(
            "terminal", "stty -g > before\nVARNEL_UI=terminal TERM=xterm-256color " +
                            (testing::buildDir() / "designer").string() +
                            "\necho $? > status\nstty -g > after.tmp\nmv after.tmp after\nsleep 30\n");
    }
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TerminalFrontEnd, ShowsTheTitleScreenTakesKeysAndRestoresTheTerminalAfterCtrlC) {
    auto& pane = *session_;
    ASSERT_TRUE(pane.waitForText("V A R N E L")) << pane.pane();
    EXPECT_NE(pane.pane().find("►       V A R N E L         ◄"), std::string::npos);
    EXPECT_NE(pane.pane().find("Choose type of filter : Active / Passive"), std::string::npos);
    pane.sendKeys("p");
    ASSERT_TRUE(pane.waitForText("filter : passive")) << pane.pane();
    pane.sendKeys("t");
    ASSERT_TRUE(pane.waitForText("aproximation : Tchebychev")) << pane.pane();
    // Ctrl-C should end the program with status 130 (128 plus SIGINT) and leave the stty settings
    // as they were.
    pane.sendKeys("C-c");
    ASSERT_TRUE(pane.waitForFile("after"));
    EXPECT_EQ(pane.file("status"), "130\n");
    EXPECT_EQ(pane.file("before"), pane.file("after"));
    EXPECT_EQ(pane.pane().find("V A R N E L"), std::string::npos) << "the text screen must be gone";
}

TEST_F(TerminalFrontEnd, ColoursOfTheTitleScreenReachTheTerminal) {
    auto& pane = *session_;
    ASSERT_TRUE(pane.waitForText("V A R N E L"));
    // The banner stands on cyan (xterm colour 37 in a 256-colour terminal).
    const std::string escapes = pane.pane(true);
    // pane(true) keeps the escape sequences; 48;5;37 asks for a 256-colour background.
    EXPECT_NE(escapes.find("48;5;37"), std::string::npos) << escapes.substr(0, 400);
    pane.sendKeys("C-c");
    pane.waitForFile("after");
}

// A comma-decimal locale, generated for the test alone, must not change how
// a typed "1.5" is read: 1.5 kHz to 2 kHz gives the Chebyshev order
// acosh(sqrt((10^4 - 1) / (10^0.1 - 1))) / acosh(2 / 1.5) = 7.5, so 8, where
// 1 kHz would give 4.5, so 5.
TEST(TerminalLocale, NumbersAreReadWithAPointInACommaDecimalLocale) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    // localedef builds de_DE under ./locales and LOCPATH points there, so the locale is made
    // inside the test's own directory.
    TmuxSession pane("locale",
                     "mkdir -p locales && localedef -i de_DE -f UTF-8 \"$PWD/locales/de_DE.UTF-8\" 2>/dev/null\n"
                     "export LOCPATH=\"$PWD/locales\" LC_ALL=de_DE.UTF-8\n"
                     "locale -k decimal_point > point.tmp && mv point.tmp point\n"
                     "VARNEL_UI=terminal TERM=xterm-256color " +
                         (testing::buildDir() / "designer").string() + "\nsleep 30\n");
    ASSERT_TRUE(pane.waitForFile("point"));
    // If the made locale did not take effect, the decimal point is no comma and the test would
    // prove nothing.
    ASSERT_EQ(pane.file("point"), "decimal_point=\",\"\n") << "the comma-decimal locale could not be made";
    ASSERT_TRUE(pane.waitForText("V A R N E L")) << pane.pane();
    pane.type("PTLP-1\n-40\nK1.5\n2\nP");
    ASSERT_TRUE(pane.waitForText("The order is")) << pane.pane();
    EXPECT_NE(pane.pane().find("The order is  8"), std::string::npos) << pane.pane();
    pane.sendKeys("C-c");
}

// One terminal setup: the TERM and COLORTERM values designer gets, the bytes expected for its
// light grey background, and substrings of other colour forms that must not be sent.
struct ColourDepth {
    const char* term;
    const char* colourTerm;
    std::string greyBackground;  // how the result screen's light grey is asked for
    std::vector<std::string> absent;
};

void PrintTo(const ColourDepth& depth, std::ostream* out) { *out << depth.term << " " << depth.colourTerm; }

class ColourDepths : public ::testing::TestWithParam<ColourDepth> {};

// The result screen's light grey background in each terminal's own terms:
// an ANSI colour, the nearest of xterm's cube, or the exact RGB value where
// the entry or COLORTERM says the terminal takes it.
TEST_P(ColourDepths, FollowTheTerminalsEntry) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const auto& depth = GetParam();
    // designer waits for the file go, so that recordOutput is in place before its first byte.
    TmuxSession pane("colours", std::string("while [ ! -e go ]; do sleep 0.05; done\n") +
                                    "VARNEL_UI=terminal VARNEL_PICTURES=symbols COLORTERM=" + depth.colourTerm +
                                    " TERM=" + depth.term + " " +
                                    (testing::buildDir() / "designer").string() + "\nsleep 30\n",
                     80, 25);
    pane.recordOutput("bytes");
    std::ofstream(pane.directory() / "go");
    ASSERT_TRUE(pane.waitForText("V A R N E L")) << pane.pane();
    pane.type("PBLP-3\n-15\nK1\n2\nPN50\nT");
    ASSERT_TRUE(pane.waitForText("Save on disk")) << pane.pane();
    const auto sent = [&] { return pane.file("bytes").find(depth.greyBackground) != std::string::npos; };
    // The grey can reach the recorded bytes after the text shows on the pane, so the file is
    // polled.
    ASSERT_TRUE(TmuxSession::waitUntil(sent))
        << pane.file("bytes").substr(0, 600);
    const std::string bytes = pane.file("bytes");
    // The absent forms are the 256-colour 38;5; and 48;5; and the direct ;2; and :2;, since each
    // terminal should get only its own kind.
    for (const auto& absent : depth.absent) EXPECT_EQ(bytes.find(absent), std::string::npos) << absent;
    pane.sendKeys("C-c");
}

// 170,170,170 and cube entry 145 are PC colour 7, and \033[47m is ANSI background 7;
// xterm-256color with COLORTERM=truecolor is expected to get direct colour.
INSTANTIATE_TEST_SUITE_P(Terminals, ColourDepths,
                         ::testing::Values(ColourDepth{"xterm", "", "\033[47m", {"38;5;", "48;5;", ":2:", ";2;"}},
                                           ColourDepth{"xterm-256color", "", "48;5;145", {":2:", ";2;"}},
                                           ColourDepth{"xterm-direct", "", "48:2::170:170:170", {"38;5;", "48;5;"}},
                                           ColourDepth{"xterm-256color", "truecolor", "48:2::170:170:170",
                                                       {"38;5;", "48;5;"}}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.term) + info.param.colourTerm;
                             // Test names may hold only letters, digits and underscores, so
                             // hyphens are dropped; for example, xterm-256colortruecolor becomes
                             // xterm256colortruecolor.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace varnel
