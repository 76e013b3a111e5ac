#include "picprint/printer_port.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

extern char** environ;

namespace varnel {

namespace {

constexpr std::size_t kBlockBytes = 4096;

// A printer command that stops reading must end in a reported failure, not in
// the death of the program by SIGPIPE.
void ignoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

std::string exitText(int status) {
    if (WIFEXITED(status)) return "status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "status " + std::to_string(status);
}

}  // namespace

PrinterPort PrinterPort::openConfigured() {
    const char* configured = std::getenv(std::string(kPrinterVariable).c_str());
    return open(configured && *configured ? std::string_view(configured) : kDefaultPrinter);
}

PrinterPort PrinterPort::open(std::string_view target) {
    ignoreBrokenPipes();
    PrinterPort port{std::string(target)};
    if (!target.empty() && target.front() == '|') {
        port.startCommand(std::string(target.substr(1)));
    } else {
        port.openPath();
    }
    return port;
}

PrinterPort::PrinterPort(PrinterPort&& other) noexcept
    : target_(std::move(other.target_)),
      fd_(std::exchange(other.fd_, -1)),
      command_(std::exchange(other.command_, -1)),
      pending_(std::move(other.pending_)),
      failure_(std::move(other.failure_)) {}

PrinterPort& PrinterPort::operator=(PrinterPort&& other) noexcept {
    if (this != &other) {
        close();
        target_ = std::move(other.target_);
        fd_ = std::exchange(other.fd_, -1);
        command_ = std::exchange(other.command_, -1);
        pending_ = std::move(other.pending_);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

PrinterPort::~PrinterPort() { close(); }

void PrinterPort::openPath() {
    if (target_.empty()) {
        failure_ = "no printer is named";
        return;
    }
    // Non-blocking only while opening, so that a named pipe nobody reads is
    // refused instead of holding the program.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        failure_ = "the printer " + target_ + " cannot be opened: " + std::strerror(errno);
        return;
    }
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) < 0) fail("cannot be opened", errno);
}

void PrinterPort::startCommand(const std::string& command) {
    int ends[2];
    if (command.empty()) {
        failure_ = "no printer command follows the |";
        return;
    }
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        failure_ = "the printer command cannot be started: " + std::string(std::strerror(errno));
        return;
    }
    // The command's messages would write over our screen.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    const char* arguments[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    const int error =
        ::posix_spawn(&command_, "/bin/sh", &actions, &attributes, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(ends[0]);
    if (error != 0) {
        ::close(ends[1]);
        command_ = -1;
        failure_ = "the printer command cannot be started: " + std::string(std::strerror(error));
        return;
    }
    fd_ = ends[1];
}

void PrinterPort::fail(std::string_view what, int error) {
    if (failure_.empty()) failure_ = "the printer " + target_ + " " + std::string(what) + ": " + std::strerror(error);
}

bool PrinterPort::put(std::uint8_t byte) {
    if (!ready()) return false;
    pending_.push_back(byte);
    return pending_.size() < kBlockBytes || flush();
}

bool PrinterPort::flush() {
    if (!ready()) return false;
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t written = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("takes no more bytes", errno);
            pending_.clear();
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    pending_.clear();
    return true;
}

bool PrinterPort::close() {
    if (fd_ < 0 && command_ < 0) return failure_.empty();
    flush();
    release();
    return failure_.empty();
}

void PrinterPort::release() {
    if (fd_ >= 0 && ::close(fd_) != 0) fail("takes no more bytes", errno);
    fd_ = -1;
    if (command_ > 0) {
        int status = 0;
        while (::waitpid(command_, &status, 0) < 0 && errno == EINTR) {
        }
        if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && failure_.empty()) {
            failure_ = "the printer command ended with " + exitText(status);
        }
        command_ = -1;
    }
}

}  // namespace varnel
