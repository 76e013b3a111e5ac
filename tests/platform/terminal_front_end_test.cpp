// The terminal front-end as a user meets it: designer runs in a tmux pane.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

class TerminalFrontEnd : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
        directory_ = testing::freshDirectory("tmux");
        session_ = "varnel-" + std::to_string(::getpid());
        const auto script = directory_ / "session.sh";
        std::ofstream(script) << "stty -g > before\n"
                              << "VARNEL_UI=terminal TERM=xterm-256color " << (testing::buildDir() / "designer").string()
                              << "\necho $? > status\nstty -g > after\nsleep 30\n";
        tmux("new-session -d -s " + session_ + " -x 100 -y 30 -c " + directory_.string() + " 'bash " +
             script.string() + "'");
    }
    void TearDown() override {
        if (!session_.empty()) tmux("kill-session -t " + session_ + " 2>/dev/null");
        std::filesystem::remove_all(directory_);
    }
    std::string tmux(const std::string& arguments) { return shellOutput("tmux " + arguments); }
    std::string pane() { return tmux("capture-pane -p -t " + session_); }
    bool waitFor(const std::string& text) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (pane().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    bool waitForFile(const std::string& name) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (std::filesystem::exists(directory_ / name)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    std::string file(const std::string& name) {
        std::ifstream in(directory_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path directory_;
    std::string session_;
};

TEST_F(TerminalFrontEnd, ShowsTheTitleScreenTakesKeysAndRestoresTheTerminalAfterCtrlC) {
    ASSERT_TRUE(waitFor("V A R N E L")) << pane();
    EXPECT_NE(pane().find("►       V A R N E L         ◄"), std::string::npos);
    EXPECT_NE(pane().find("Choose type of filter : Active / Passive"), std::string::npos);
    tmux("send-keys -t " + session_ + " p");
    ASSERT_TRUE(waitFor("filter : passive")) << pane();
    tmux("send-keys -t " + session_ + " t");
    ASSERT_TRUE(waitFor("aproximation : Tchebychev")) << pane();
    tmux("send-keys -t " + session_ + " C-c");
    ASSERT_TRUE(waitForFile("after"));
    EXPECT_EQ(file("status"), "130\n");
    EXPECT_EQ(file("before"), file("after"));
    EXPECT_EQ(pane().find("V A R N E L"), std::string::npos) << "the text screen must be gone";
}

TEST_F(TerminalFrontEnd, ColoursOfTheTitleScreenReachTheTerminal) {
    ASSERT_TRUE(waitFor("V A R N E L"));
    // The banner stands on cyan (xterm colour 37 in a 256-colour terminal).
    const std::string escapes = tmux("capture-pane -e -p -t " + session_);
    EXPECT_NE(escapes.find("48;5;37"), std::string::npos) << escapes.substr(0, 400);
    tmux("send-keys -t " + session_ + " C-c");
    waitForFile("after");
}

}  // namespace
}  // namespace varnel
