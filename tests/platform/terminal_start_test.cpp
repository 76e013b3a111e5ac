// The question the terminal front-end asks a terminal at start, put to a
// fake terminal on a pseudo-terminal: one that answers the device-attributes
// request with sixel graphics gets the result screen as a sixel picture, one
// that stays silent gets symbols after no more than the time limit.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <string>

#include "tests/support/program_run.h"

namespace varnel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kDeviceAttributes = "\033[c";
// How long the front-end waits for an answer.
constexpr milliseconds kQueryLimit{300};
const std::string kPassiveDesign = "PBLP-3\n-15\nK1\n2\nPN50\nT";

class FakeTerminal {
public:
    // designer on an 80 x 25 terminal of 10 x 20-pixel cells.
    FakeTerminal() {
        winsize size{25, 80, 800, 500};
        pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
        if (pid_ == 0) {
            for (const char* name : {"VARNEL_PICTURES", "TMUX", "STY", "TERM_PROGRAM", "LC_TERMINAL", "COLORTERM"})
                ::unsetenv(name);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("VARNEL_UI", "terminal", 1);
            const std::string program = (testing::buildDir() / "designer").string();
            ::execl(program.c_str(), program.c_str(), nullptr);
            ::_exit(127);
        }
    }
    ~FakeTerminal() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (master_ >= 0) ::close(master_);
    }
    FakeTerminal(const FakeTerminal&) = delete;
    FakeTerminal& operator=(const FakeTerminal&) = delete;

    bool started() const { return pid_ > 0; }

    // Reads what the program writes until `done` holds for all of it, or for
    // at most 15 s; the time it came to hold is kept.
    bool readUntil(const std::function<bool(const std::string&)>& done) {
        const auto deadline = Clock::now() + milliseconds(15000);
        while (!done(output_)) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            pollfd input{master_, POLLIN, 0};
            if (::poll(&input, 1, static_cast<int>(left)) <= 0) return false;
            char buffer[65536];
            const ssize_t count = ::read(master_, buffer, sizeof buffer);
            if (count <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(count));
        }
        matchedAt_ = Clock::now();
        return true;
    }
    bool readUntil(const std::string& text) {
        return readUntil([&](const std::string& output) { return output.find(text) != std::string::npos; });
    }

    void type(const std::string& keys) {
        for (char key : keys) {
            const char sent = key == '\n' ? '\r' : key;
            [[maybe_unused]] const auto written = ::write(master_, &sent, 1);
        }
    }

    const std::string& output() const { return output_; }
    Clock::time_point matchedAt() const { return matchedAt_; }

private:
    int master_ = -1;
    pid_t pid_ = -1;
    std::string output_;
    Clock::time_point matchedAt_;
};

// A sixel picture: DCS, its parameters, then q.
bool hasSixelPicture(const std::string& output) { return std::regex_search(output, std::regex("\033P[0-9;]*q")); }

TEST(TerminalStart, ATerminalAnsweringWithSixelGetsTheResultScreenAsASixelPicture) {
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.readUntil(kDeviceAttributes)) << terminal.output();
    // xterm's answer with sixel graphics (attribute 4), and a key typed on
    // its heels, which the program must still get.
    terminal.type("\033[?63;1;2;4;6;9;15;22cP");
    ASSERT_TRUE(terminal.readUntil("passive")) << terminal.output();
    terminal.type(kPassiveDesign.substr(1));
    ASSERT_TRUE(terminal.readUntil(hasSixelPicture)) << terminal.output().substr(terminal.output().size() - 400);
}

TEST(TerminalStart, ASilentTerminalGetsSymbolsAfterNoMoreThanTheTimeLimit) {
    FakeTerminal terminal;
    ASSERT_TRUE(terminal.started());
    ASSERT_TRUE(terminal.readUntil(kDeviceAttributes)) << terminal.output();
    const auto asked = terminal.matchedAt();
    ASSERT_TRUE(terminal.readUntil("Choose type of filter")) << terminal.output();
    // The limit, and time for the first screen on a busy machine.
    EXPECT_LT(terminal.matchedAt() - asked, kQueryLimit + milliseconds(1000));
    terminal.type(kPassiveDesign);
    ASSERT_TRUE(terminal.readUntil("Save on disk")) << terminal.output();
    EXPECT_FALSE(hasSixelPicture(terminal.output()));
}

}  // namespace
}  // namespace varnel
