// Graphics screens in a terminal that shows no pictures: designer and
// picprint run in tmux panes, the lines drawn as symbols and every text the
// programs draw readable as terminal text, at the smallest terminal and at a
// large one.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/program_run.h"
#include "tests/support/tmux_session.h"

namespace varnel {
namespace {

using testing::TmuxSession;

constexpr const char* kClosingPrompt = "Save on disk / Change requirements / Quit";

struct Design {
    const char* name;
    std::string keys;  // from the title screen to the closing prompt
};

// A passive Butterworth low-pass T ladder of order 3, and an active
// second-order Sallen-Key low-pass with equal capacitors.
const Design kPassive{"Passive", "PBLP-3\n-15\nK1\n2\nPN50\nT"};
const Design kActive{"Active", "ABLP-3\n-12\nH100\n400\nPNC0.01\n1.586\n"};

struct Size {
    int columns;
    int rows;
};

void PrintTo(const Design& design, std::ostream* out) { *out << design.name; }
void PrintTo(const Size& size, std::ostream* out) { *out << size.columns << "x" << size.rows; }

// The program in a pane of its own, symbols forced; the exit status lands in
// the file "status". `waitFor` names a file that must exist before it starts.
std::unique_ptr<TmuxSession> programPane(const std::string& program, Size size, const std::string& waitFor = "") {
    std::string script;
    if (!waitFor.empty()) script += "while [ ! -e " + waitFor + " ]; do sleep 0.1; done\n";
    script += "VARNEL_UI=terminal VARNEL_PICTURES=symbols TERM=xterm-256color " +
              (testing::buildDir() / program).string() + "\necho $? > status.tmp\nmv status.tmp status\nsleep 30\n";
    return std::make_unique<TmuxSession>(program, script, size.columns, size.rows);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) all.push_back(line);
    return all;
}

// Block elements and box drawings: what the lines are drawn with.
bool hasPictureSymbols(const std::string& text) {
    for (char32_t ch : platform::decodeUtf8(text))
        if (ch >= 0x2500 && ch <= 0x259F) return true;
    return false;
}

class ResultScreenInTerminal : public ::testing::TestWithParam<std::tuple<Design, Size>> {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    }
};

TEST_P(ResultScreenInTerminal, ShowsEveryTextTheScriptedRunPrints) {
    const auto& [design, size] = GetParam();
    // What the keystroke script front-end prints: the texts drawn on the
    // result screen, one a line.
    const auto scripted = testing::runProgram("designer", design.keys);
    const auto texts = lines(scripted.out);
    ASSERT_GT(texts.size(), 8u) << scripted.err;
    ASSERT_EQ(texts.back(), kClosingPrompt);

    const auto pane = programPane("designer", size);
    ASSERT_TRUE(pane->waitForText("V A R N E L")) << pane->pane();
    pane->type(design.keys);
    ASSERT_TRUE(pane->waitForText(kClosingPrompt)) << pane->pane();
    const std::string shown = pane->pane();
    for (const auto& text : texts) EXPECT_NE(shown.find(text), std::string::npos) << text << " in\n" << shown;
    EXPECT_TRUE(hasPictureSymbols(shown)) << shown;

    pane->type("Q");
    ASSERT_TRUE(pane->waitForFile("status"));
    EXPECT_EQ(pane->file("status"), "0\n");
}

INSTANTIATE_TEST_SUITE_P(Designs, ResultScreenInTerminal,
                         ::testing::Combine(::testing::Values(kPassive, kActive),
                                            ::testing::Values(Size{80, 25}, Size{160, 50})),
                         [](const auto& info) {
                             const Size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "At" +
                                    std::to_string(size.columns) + "x" + std::to_string(size.rows);
                         });

TEST(GraphicsInTerminal, TheTextScreenComesBackWholeAndAloneAfterAResultScreen) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const auto pane = programPane("designer", {160, 50});
    ASSERT_TRUE(pane->waitForText("V A R N E L")) << pane->pane();
    pane->type(kPassive.keys);
    ASSERT_TRUE(pane->waitForText(kClosingPrompt)) << pane->pane();
    pane->type("C");
    ASSERT_TRUE(pane->waitForText("Change :  Attenuation")) << pane->pane();
    const std::string text = pane->pane();
    EXPECT_FALSE(hasPictureSymbols(text)) << text;
    EXPECT_EQ(text.find("Rin = 50.000"), std::string::npos) << text;
    EXPECT_NE(text.find("            [quit the program: <ESC>]"), std::string::npos);
    pane->type("\x1b");
    ASSERT_TRUE(pane->waitForFile("status"));
    EXPECT_EQ(pane->file("status"), "0\n");
}

TEST(GraphicsInTerminal, ATerminalShrunkUnder80x25ShowsTheNoticeAndGrownAgainTheScreen) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const auto pane = programPane("designer", {80, 25});
    ASSERT_TRUE(pane->waitForText("V A R N E L")) << pane->pane();
    pane->type(kPassive.keys);
    ASSERT_TRUE(pane->waitForText(kClosingPrompt)) << pane->pane();
    pane->resize(70, 20);
    ASSERT_TRUE(pane->waitForText("The terminal needs 80 x 25 characters (it has 70 x 20)")) << pane->pane();
    EXPECT_EQ(pane->pane().find("Rin = 50.000"), std::string::npos) << pane->pane();
    pane->resize(80, 25);
    ASSERT_TRUE(pane->waitForText("Rin = 50.000")) << pane->pane();
    EXPECT_NE(pane->pane().find(kClosingPrompt), std::string::npos) << pane->pane();
    EXPECT_EQ(pane->pane().find("The terminal needs"), std::string::npos) << pane->pane();
    pane->type("Q");
    ASSERT_TRUE(pane->waitForFile("status"));
}

TEST(GraphicsInTerminal, PicprintsPictureAndMenusAreReadable) {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    const auto pane = programPane("picprint", {80, 25}, "TEST.OBR");
    const auto stored = testing::runProgram("designer", kPassive.keys + "STEST\nY\x1b", {}, pane->directory());
    ASSERT_EQ(stored.status, 0) << stored.err;
    ASSERT_TRUE(pane->waitForText("IBM / EPSON")) << pane->pane();
    pane->type("E");
    ASSERT_TRUE(pane->waitForText("The name of the picture to be printed")) << pane->pane();
    pane->type("TEST\n");
    ASSERT_TRUE(pane->waitForText("TEST.OBR ? (Y/N)")) << pane->pane();
    pane->type("Y");
    ASSERT_TRUE(pane->waitForText("* picture Horizontal / Vertical / Don't print *")) << pane->pane();
    EXPECT_TRUE(hasPictureSymbols(pane->pane())) << pane->pane();
    // The picture holds its lettering only as pixels; it is read back as text.
    for (const char* lettering : {"Butherworth  3rd order low-pass", "L1 =   7.951 mH", "f2 =   2.000 kHz"})
        EXPECT_NE(pane->pane().find(lettering), std::string::npos) << lettering << " in\n" << pane->pane();
    pane->type("D");
    ASSERT_TRUE(pane->waitForText("Other picture / Quit")) << pane->pane();
    pane->type("Q");
    ASSERT_TRUE(pane->waitForFile("status"));
    EXPECT_EQ(pane->file("status"), "0\n");
}

}  // namespace
}  // namespace varnel
