// The terminal front-end as a user meets it: designer runs in a tmux pane.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/program_run.h"
#include "tests/support/tmux_session.h"

namespace varnel {
namespace {

using testing::TmuxSession;

class TerminalFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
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
    EXPECT_NE(escapes.find("48;5;37"), std::string::npos) << escapes.substr(0, 400);
    pane.sendKeys("C-c");
    pane.waitForFile("after");
}

}  // namespace
}  // namespace varnel
