#include "picprint/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace varnel {

namespace {

// Small blocks, so that Esc leaves little of a print for the printer to take.
constexpr std::size_t kBlockBytes = 512;
constexpr int kLookIntervalMs = 50;
// After Esc the printer gets this long without taking a byte before the rest
// of the print is given up.
constexpr int kBreakOffGraceMs = 300;

// A printer command that stops reading must end in a reported failure, not in
// the death of the program by SIGPIPE.
void ignoreBrokenPipes() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGPIPE, &ignore, nullptr);
}

// True when the printer can take bytes again within the time.
bool waitWritable(int fd, int milliseconds) {
    pollfd watched{fd, POLLOUT, 0};
    return ::poll(&watched, 1, milliseconds) != 0;
}

}  // namespace

PrinterPort PrinterPort::openConfigured() {
    const char* configured = std::getenv(std::string(kPrinterVariable).c_str());
    return open(configured && *configured ? std::string_view(configured) : kDefaultPrinter);
}

PrinterPort PrinterPort::open(std::string_view target) {
    ignoreBrokenPipes();
    PrinterPort port{std::string(target)};
    if (port.isCommand()) {
        if (target.size() == 1) port.failure_ = "no printer command follows the |";
    } else {
        port.openPath();
    }
    return port;
}

PrinterPort::PrinterPort(std::string target)
    : target_(std::move(target)), command_(std::make_unique<PrinterCommand>()) {}

PrinterPort::PrinterPort(PrinterPort&& other) noexcept
    : target_(std::move(other.target_)),
      fd_(std::exchange(other.fd_, -1)),
      command_(std::move(other.command_)),
      pending_(std::move(other.pending_)),
      breakingOff_(other.breakingOff_),
      failure_(std::move(other.failure_)) {}

PrinterPort& PrinterPort::operator=(PrinterPort&& other) noexcept {
    if (this != &other) {
        closePath();
        target_ = std::move(other.target_);
        fd_ = std::exchange(other.fd_, -1);
        command_ = std::move(other.command_);
        pending_ = std::move(other.pending_);
        breakingOff_ = other.breakingOff_;
        failure_ = std::move(other.failure_);
    }
    return *this;
}

PrinterPort::~PrinterPort() { closePath(); }

void PrinterPort::openPath() {
    if (target_.empty()) {
        failure_ = "no printer is named";
        return;
    }
    // Non-blocking, so that a named pipe nobody reads is refused at once and
    // a busy printer never holds the program inside a write.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        failure_ = "the printer " + target_ + " cannot be opened: " + std::strerror(errno);
        return;
    }
    // Root may open any file; a printer file without write permission is
    // still one its owner protected.
    struct stat status {};
    if (::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 0222) == 0) {
        failure_ = "the printer " + target_ + " cannot be opened: it is write-protected";
        closePath();
    }
}

bool PrinterPort::beginPrint() {
    pending_.clear();
    breakingOff_ = false;
    if (isCommand()) {
        failure_ = target_.size() == 1 ? "no printer command follows the |" : command_->start(target_.substr(1));
    } else if (fd_ < 0) {
        failure_.clear();
        openPath();
    } else {
        failure_.clear();
    }
    return ready();
}

int PrinterPort::output() const { return isCommand() ? command_->input() : fd_; }

void PrinterPort::fail(std::string_view what, int error) {
    if (failure_.empty()) failure_ = "the printer " + target_ + " " + std::string(what) + ": " + std::strerror(error);
    pending_.clear();
    // The next print opens the printer again.
    closePath();
}

Handover PrinterPort::put(std::uint8_t byte, const StopLook& stop) {
    if (!ready()) return Handover::Failed;
    pending_.push_back(byte);
    if (pending_.size() < kBlockBytes || breakingOff_) return Handover::Taken;
    return handOn(stop);
}

long PrinterPort::writeSome() {
    const ssize_t written = ::write(output(), pending_.data(), pending_.size());
    if (written >= 0) {
        pending_.erase(pending_.begin(), pending_.begin() + written);
        return written;
    }
    if (errno == EAGAIN || errno == EINTR) return 0;
    fail("takes no more bytes", errno);
    return -1;
}

Handover PrinterPort::handOn(const StopLook& stop) {
    while (!pending_.empty()) {
        const long written = writeSome();
        if (written < 0) return Handover::Failed;
        if (written > 0) continue;
        if (stop()) return Handover::Stopped;
        waitWritable(output(), kLookIntervalMs);
    }
    return Handover::Taken;
}

Handover PrinterPort::handOnBriefly() {
    while (!pending_.empty()) {
        const long written = writeSome();
        if (written < 0) return Handover::Failed;
        if (written == 0 && !waitWritable(output(), kBreakOffGraceMs)) {
            failure_ = "the printer " + target_ + " did not take the end of the broken-off print";
            pending_.clear();
            return Handover::Failed;
        }
    }
    return Handover::Taken;
}

Handover PrinterPort::endPrint(const StopLook& stop) {
    Handover end = !ready() ? Handover::Failed : breakingOff_ ? Handover::Stopped : handOn(stop);
    if (end == Handover::Stopped) {
        breakingOff_ = true;
        if (handOnBriefly() == Handover::Failed) end = Handover::Failed;
    }
    if (isCommand() && command_->running()) {
        // A command that failed tells more than the broken pipe it left.
        std::string failure = command_->finish(stop, breakingOff_);
        if (!failure.empty()) {
            failure_ = std::move(failure);
            end = Handover::Failed;
        }
    }
    return end;
}

void PrinterPort::closePath() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace varnel
