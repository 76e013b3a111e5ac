/*
 * Runs a printer command as one child of /bin/sh -c, feeding it through a pipe whose non-blocking
 * write end is input(). start spawns the child in a new process group, with stdin from the pipe
 * and stdout and stderr discarded. Callers write to input(), then call finish to close it and
 * wait, or abandon to close it and kill the group. pid_ and input_ are -1 whenever no command runs
 * or no input is open.
 */
#include "picprint/printer_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace varnel {

namespace {

constexpr auto kLookInterval = std::chrono::milliseconds(50);
// After Esc a command gets this long to end on its own before it is stopped.
constexpr auto kBreakOffGrace = std::chrono::milliseconds(300);

std::string exitText(int status) {
    // A killed command reports its signal number; any other end reports its exit status.
    if (WIFSIGNALED(status)) return "the printer command was ended by signal " + std::to_string(WTERMSIG(status));
    return "the printer command ended with status " + std::to_string(WEXITSTATUS(status));
}

// Attributes of the child: its own process group, so that stopping it reaches
// every process the shell started, and SIGPIPE back at its default.
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;

    explicit SpawnSetup(int readEnd) {
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, readEnd, STDIN_FILENO);
        // The command's output goes to /dev/null so that it cannot write over the screen.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawnattr_init(&attributes);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        // Process group 0 makes the child lead its own group, so kill(-pid_) reaches every process
        // the shell started.
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
};

}  // namespace

std::string PrinterCommand::start(const std::string& command) {
    // Any earlier command is stopped first, so at most one runs.
    abandon();
    int ends[2];
    // O_CLOEXEC keeps the write end out of the child; otherwise the command would never see its
    // input end.
    if (::pipe2(ends, O_CLOEXEC) != 0) return "the printer command cannot be started: " + std::string(std::strerror(errno));
    const SpawnSetup setup(ends[0]);
    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    const int error = ::posix_spawn(&pid_, "/bin/sh", &setup.actions, &setup.attributes,
                                    const_cast<char* const*>(arguments), environ);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        pid_ = -1;
        return "the printer command cannot be started: " + std::string(std::strerror(error));
    }
    // The print never waits inside a write: a full pipe is waited for with the
    // keyboard in view.
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    input_ = ends[1];
    return {};
}

std::string PrinterCommand::finish(const StopLook& stop, bool breakingOff) {
    closeInput();
    const auto giveUp = std::chrono::steady_clock::now() + kBreakOffGrace;
    int status = 0;
    while (pid_ > 0) {
        const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
        // Any waitpid error except EINTR also ends the wait. status then stays 0, which reads as a
        // successful exit.
        if (ended == pid_ || (ended < 0 && errno != EINTR)) {
            pid_ = -1;
            break;
        }
        // While breaking off, the command gets kBreakOffGrace to end; otherwise Esc stops it. A
        // stopped command reports no failure.
        if (breakingOff ? std::chrono::steady_clock::now() >= giveUp : stop()) {
            abandon();
            return {};
        }
        std::this_thread::sleep_for(kLookInterval);
    }
    // Only exit status 0 counts as success.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return exitText(status);
}

void PrinterCommand::abandon() {
    closeInput();
    if (pid_ > 0) kill();
}

void PrinterCommand::closeInput() {
    if (input_ >= 0) ::close(input_);
    input_ = -1;
}

void PrinterCommand::kill() {
    ::kill(-pid_, SIGKILL);
    // The child is reaped, retrying on EINTR, so that it leaves no zombie.
    while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
}

}  // namespace varnel
