/*
 * Drives a program inside a detached tmux session that runs on a server of its own, named after
 * the session. Every tmux call shells out and collects what the command prints. The constructor
 * writes the script to session.sh in a fresh directory and starts bash on it in a pane of the
 * requested size. The destructor reads the server's socket path, kills the server, then removes
 * the socket file and the directory. Waits poll the pane or the directory through waitUntil.
 */
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/program_run.h"

namespace varnel::testing {
namespace {

// Returns everything the command printed, or an empty string if popen fails; the command's exit
// status is dropped.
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

}  // namespace

bool TmuxSession::available() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

TmuxSession::TmuxSession(const std::string& name, const std::string& script, int columns, int rows)
    : directory_(freshDirectory("tmux-" + name)), session_("varnel-" + name + "-" + std::to_string(::getpid())) {
    const auto file = directory_ / "session.sh";
    std::ofstream(file) << script;
    tmux("new-session -d -s " + session_ + " -x " + std::to_string(columns) + " -y " + std::to_string(rows) + " -c " +
         directory_.string() + " 'bash " + file.string() + "'");
}

TmuxSession::~TmuxSession() {
    // The socket path has to be asked for before kill-server, since afterwards no server is left
    // to answer; the newline printed by -p is stripped so it can be used as a path.
    std::string socket = tmux("display-message -p -t " + session_ + " '#{socket_path}' 2>/dev/null");
    if (!socket.empty() && socket.back() == '\n') socket.pop_back();
    tmux("kill-server 2>/dev/null");
    if (!socket.empty()) std::filesystem::remove(socket);
    std::filesystem::remove_all(directory_);
}

// A server of its own: other tmux users on the machine cannot disturb the pane.
std::string TmuxSession::tmux(const std::string& arguments) const {
    return shellOutput("tmux -L " + session_ + " " + arguments);
}

std::string TmuxSession::pane(bool withColours) const {
    return tmux(std::string("capture-pane -p ") + (withColours ? "-e " : "") + "-t " + session_);
}

void TmuxSession::sendKeys(const std::string& keys) const { tmux("send-keys -t " + session_ + " " + keys); }

void TmuxSession::type(const std::string& text) const {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // -l makes tmux type the line literally instead of reading it as key names; an empty line
        // sends nothing here and gets only its Enter below.
        if (!line.empty()) tmux("send-keys -t " + session_ + " -l -- '" + line + "'");
        // getline sets eof only when the last line had no line feed, so "a\nb" types a, Enter, b,
        // while "a\n" types a, Enter.
        if (!lines.eof()) sendKeys("Enter");
    }
}

bool TmuxSession::waitForText(const std::string& text) const {
    return waitUntil([&] { return pane().find(text) != std::string::npos; });
}

void TmuxSession::resize(int columns, int rows) const {
    tmux("resize-window -t " + session_ + " -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxSession::recordOutput(const std::string& name) const {
    // -O pipes what the program writes to the pane into cat, which stores it in the session's own
    // directory.
    tmux("pipe-pane -O -t " + session_ + " 'cat > " + (directory_ / name).string() + "'");
}

bool TmuxSession::waitForFile(const std::string& name) const {
    return waitUntil([&] { return std::filesystem::exists(directory_ / name); });
}

std::string TmuxSession::file(const std::string& name) const {
    std::ifstream in(directory_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace varnel::testing
