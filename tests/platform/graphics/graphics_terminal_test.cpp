// The graphics screen in the terminal front-end: designer runs in a tmux pane
// up to a result screen, which the pane shows as a picture in colour; the
// text screen after it comes back whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/cp437.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

std::string shellOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        ::pclose(pipe);
    }
    return output;
}

class GraphicsInTerminal : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        directory_ = testing::freshDirectory("tmux_graphics");
        session_ = "varnel-graphics-" + std::to_string(::getpid());
        const auto script = directory_ / "session.sh";
        std::ofstream(script) << "VARNEL_UI=terminal TERM=xterm-256color COLORTERM=truecolor "
                              << (testing::buildDir() / "designer").string() << "\necho $? > status\nsleep 30\n";
        tmux("new-session -d -s " + session_ + " -x 100 -y 30 -c " + directory_.string() + " 'bash " +
             script.string() + "'");
    }
    void TearDown() override {
        if (!session_.empty()) tmux("kill-session -t " + session_ + " 2>/dev/null");
        std::filesystem::remove_all(directory_);
    }
    std::string tmux(const std::string& arguments) { return shellOutput("tmux " + arguments); }
    std::string pane(bool withColours = false) {
        return tmux(std::string("capture-pane -p ") + (withColours ? "-e " : "") + "-t " + session_);
    }
    // Types the keys; a line feed is the Enter key.
    void type(const std::string& keys) {
        std::istringstream lines(keys);
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty()) tmux("send-keys -t " + session_ + " -l -- '" + line + "'");
            if (!lines.eof()) tmux("send-keys -t " + session_ + " Enter");
        }
    }
    template <typename Condition>
    bool waitUntil(Condition&& condition) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::filesystem::path directory_;
    std::string session_;
};

// Block elements and box drawings: what a picture in symbols is made of.
bool hasPictureSymbols(const std::string& text) {
    for (char32_t ch : platform::decodeUtf8(text))
        if (ch >= 0x2500 && ch <= 0x259F) return true;
    return false;
}

TEST_F(GraphicsInTerminal, ShowsTheResultScreenAsAPictureAndTheTextScreenWholeAfterIt) {
    ASSERT_TRUE(waitUntil([&] { return pane().find("V A R N E L") != std::string::npos; })) << pane();
    type("PBLP-3\n-15\nK1\n2\nPN50\nT");
    // The light grey background of the result screen, drawn in true colour.
    ASSERT_TRUE(waitUntil([&] { return pane(true).find("48;2;170;170;170") != std::string::npos; })) << pane();
    EXPECT_TRUE(hasPictureSymbols(pane()));
    EXPECT_EQ(pane().find("Rin"), std::string::npos) << "the result screen is a picture, not text";

    type("C");
    ASSERT_TRUE(waitUntil([&] { return pane().find("Change :  Attenuation") != std::string::npos; })) << pane();
    const std::string text = pane();
    EXPECT_FALSE(hasPictureSymbols(text)) << text;
    EXPECT_NE(text.find("            [quit the program: <ESC>]"), std::string::npos);

    type("\x1b");
    ASSERT_TRUE(waitUntil([&] { return std::filesystem::exists(directory_ / "status"); }));
    std::string status;
    std::ifstream(directory_ / "status") >> status;
    EXPECT_EQ(status, "0");
}

}  // namespace
}  // namespace varnel
