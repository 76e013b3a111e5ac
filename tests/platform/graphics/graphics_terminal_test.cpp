// The graphics screen in the terminal front-end: designer runs in a tmux pane
// up to a result screen, which the pane shows as a picture in colour; the
// text screen after it comes back whole.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cp437.h"
#include "tests/support/program_run.h"
#include "tests/support/tmux_session.h"

namespace varnel {
namespace {

using testing::TmuxSession;

class GraphicsInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        session_ = std::make_unique<TmuxSession>(
            "graphics", "VARNEL_UI=terminal TERM=xterm-256color COLORTERM=truecolor " +
                            (testing::buildDir() / "designer").string() + "\necho $? > status.tmp\nmv status.tmp status\nsleep 30\n");
    }
    std::unique_ptr<TmuxSession> session_;
};

// Block elements and box drawings: what a picture in symbols is made of.
bool hasPictureSymbols(const std::string& text) {
    for (char32_t ch : platform::decodeUtf8(text))
        if (ch >= 0x2500 && ch <= 0x259F) return true;
    return false;
}

TEST_F(GraphicsInTerminal, ShowsTheResultScreenAsAPictureAndTheTextScreenWholeAfterIt) {
    auto& pane = *session_;
    ASSERT_TRUE(pane.waitForText("V A R N E L")) << pane.pane();
    pane.type("PBLP-3\n-15\nK1\n2\nPN50\nT");
    // The light grey background of the result screen, drawn in true colour.
    ASSERT_TRUE(TmuxSession::waitUntil([&] { return pane.pane(true).find("48;2;170;170;170") != std::string::npos; }))
        << pane.pane();
    EXPECT_TRUE(hasPictureSymbols(pane.pane()));
    EXPECT_EQ(pane.pane().find("Rin"), std::string::npos) << "the result screen is a picture, not text";

    pane.type("C");
    ASSERT_TRUE(pane.waitForText("Change :  Attenuation")) << pane.pane();
    const std::string text = pane.pane();
    EXPECT_FALSE(hasPictureSymbols(text)) << text;
    EXPECT_NE(text.find("            [quit the program: <ESC>]"), std::string::npos);

    pane.type("\x1b");
    ASSERT_TRUE(pane.waitForFile("status"));
    EXPECT_EQ(pane.file("status"), "0\n");
}

}  // namespace
}  // namespace varnel
