#include "shared/output_files.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace varnel {
namespace {

namespace fs = std::filesystem;

std::string systemReason(int error) { return std::strerror(error); }

// ---- Names that an interrupt removes ----------------------------------------
// A signal handler may only call async-signal-safe functions, so the names of
// the temporary files live in storage made before the writes begin, two
// names for every output (its temporary and the backup of the file it
// replaces), which the handler walks without allocating.

struct Slot {
    std::atomic<bool> used{false};
    std::array<char, PATH_MAX> path{};
};

std::atomic<Slot*> slotStorage{nullptr};
std::atomic<std::size_t> slotCount{0};

std::span<Slot> slots() { return {slotStorage.load(), slotCount.load()}; }

// The slots of one run, published for the interrupt handler while it lasts.
class SlotStorage {
public:
    explicit SlotStorage(std::size_t outputs) : storage_(new Slot[2 * outputs + 1]) {
        slotStorage = storage_.get();
        slotCount = 2 * outputs + 1;
    }
    ~SlotStorage() {
        slotCount = 0;
        slotStorage = nullptr;
    }
    SlotStorage(const SlotStorage&) = delete;
    SlotStorage& operator=(const SlotStorage&) = delete;

private:
    std::unique_ptr<Slot[]> storage_;
};

// The leading point hides the file from listings; six random characters make
// it unique. The name stays short whatever the target's own name, so that a
// target of 255 bytes still has a temporary beside it.
constexpr const char* kTemporaryName = ".vnlXXXXXX";

// A slot holding the pattern of a temporary name in `directory`; null when
// the name does not fit (every output has its two slots, so one is free).
Slot* claimSlot(const fs::path& directory) {
    const std::string pattern = (directory / kTemporaryName).string();
    if (pattern.size() >= PATH_MAX) return nullptr;
    for (Slot& slot : slots()) {
        bool expected = false;
        if (!slot.used.compare_exchange_strong(expected, true)) continue;
        std::memcpy(slot.path.data(), pattern.c_str(), pattern.size() + 1);
        return &slot;
    }
    return nullptr;
}

void releaseSlot(Slot*& slot, bool removeFile) {
    if (slot == nullptr) return;
    if (removeFile) ::unlink(slot->path.data());
    slot->used = false;
    slot = nullptr;
}

constexpr std::array<int, 3> kInterrupts{SIGINT, SIGTERM, SIGHUP};
std::array<struct sigaction, kInterrupts.size()> previousActions;

std::size_t interruptIndex(int signal) {
    return static_cast<std::size_t>(std::find(kInterrupts.begin(), kInterrupts.end(), signal) - kInterrupts.begin());
}

// Removes every temporary file, then lets the signal do what it did before.
void removeTemporariesAndResignal(int signal) {
    for (Slot& slot : slots())
        if (slot.used) ::unlink(slot.path.data());
    ::sigaction(signal, &previousActions[interruptIndex(signal)], nullptr);
    ::raise(signal);
}

// Interrupts remove the temporary files while the outputs are written; a
// signal the program ignores stays ignored.
class InterruptCleanup {
public:
    InterruptCleanup() {
        struct sigaction action {};
        action.sa_handler = removeTemporariesAndResignal;
        ::sigemptyset(&action.sa_mask);
        for (std::size_t k = 0; k < kInterrupts.size(); ++k) {
            ::sigaction(kInterrupts[k], nullptr, &previousActions[k]);
            installed_[k] = previousActions[k].sa_handler != SIG_IGN;
            if (installed_[k]) ::sigaction(kInterrupts[k], &action, nullptr);
        }
    }
    ~InterruptCleanup() {
        for (std::size_t k = 0; k < kInterrupts.size(); ++k)
            if (installed_[k]) ::sigaction(kInterrupts[k], &previousActions[k], nullptr);
    }
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

private:
    std::array<bool, kInterrupts.size()> installed_{};
};

// A reader gone from a pipe is a failed write, not the end of the program.
class BrokenPipeAsError {
public:
    BrokenPipeAsError() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~BrokenPipeAsError() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    BrokenPipeAsError(const BrokenPipeAsError&) = delete;
    BrokenPipeAsError& operator=(const BrokenPipeAsError&) = delete;

private:
    struct sigaction previous_ {};
};

// ---- Where each output goes -------------------------------------------------

// A regular file (or a new one) is replaced by a rename; standard output, a
// device or a named pipe is written into.
enum class Delivery { Replace, Stream };

struct Output {
    const OutputFile* file = nullptr;
    Delivery delivery = Delivery::Replace;
    fs::path place;                     // the file replaced or written into
    std::optional<struct stat> existing;  // the regular file replaced
    int into = -1;                      // where a stream goes
    bool ownsInto = false;
    int memory = -1;                    // a stream's content, made in memory
    Slot* temporary = nullptr;
    Slot* backup = nullptr;             // a second name of the replaced file
    bool backupMoved = false;           // the replaced file itself moved to the backup name
    bool placed = false;

    std::string where() const { return file->target == "-" ? "standard output" : file->target.string(); }
};

// The path a chain of symbolic links ends at: the path itself when it is no
// link; empty after too many links.
std::optional<fs::path> linkEnd(fs::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The descriptor of the program's own standard output or error when the
// file is one of them (as /dev/stdout names it); -1 otherwise.
int ownDescriptorOf(const struct stat& file) {
    for (const int descriptor : {STDOUT_FILENO, STDERR_FILENO}) {
        struct stat open {};
        if (::fstat(descriptor, &open) == 0 && sameFile(open, file)) return descriptor;
    }
    return -1;
}

// Why the existing file must stay as it is; empty when it may be replaced.
// Root passes every permission check, so the write bits are asked as well.
std::string writeProtection(const fs::path& place, const struct stat& existing) {
    if (::faccessat(AT_FDCWD, place.c_str(), W_OK, AT_EACCESS) != 0)
        return "cannot replace the file: " + systemReason(errno);
    if ((existing.st_mode & 0222) == 0) return "cannot replace the file: it is write-protected";
    return {};
}

// Decides how the output is delivered; empty when it can be, else why not.
std::string plan(Output& out) {
    const fs::path& target = out.file->target;
    if (target == "-") {
        out.delivery = Delivery::Stream;
        out.into = STDOUT_FILENO;
        return {};
    }
    struct stat named {};
    const bool exists = ::stat(target.c_str(), &named) == 0;
    if (exists && S_ISDIR(named.st_mode)) return "is a directory";
    if (exists && !S_ISREG(named.st_mode)) {
        if (!S_ISCHR(named.st_mode) && !S_ISFIFO(named.st_mode)) return "is not a regular file, a device or a pipe";
        out.delivery = Delivery::Stream;
        out.place = target;
        return {};
    }
    struct stat link {};
    if (exists && ::lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (const int own = ownDescriptorOf(named); own >= 0) {
            out.delivery = Delivery::Stream;
            out.into = own;
            return {};
        }
    }
    const auto end = linkEnd(target);
    if (!end) return "too many levels of symbolic links";
    out.place = *end;
    struct stat existing {};
    if (::lstat(out.place.c_str(), &existing) != 0) return {};
    if (!exists || !S_ISREG(existing.st_mode) || !sameFile(existing, named)) return "the link cannot be followed";
    out.existing = existing;
    return writeProtection(out.place, existing);
}

// ---- Making the content -----------------------------------------------------

std::string producerFailure() {
    return errno != 0 ? "cannot write: " + systemReason(errno) : std::string("could not be written");
}

std::string makeInMemory(Output& out) {
    out.memory = ::memfd_create("varnel-output", MFD_CLOEXEC);
    if (out.memory < 0) return "no room in memory: " + systemReason(errno);
    errno = 0;
    return out.file->produce("/proc/self/fd/" + std::to_string(out.memory)) ? std::string() : producerFailure();
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The content in a temporary file beside the target, flushed to the disk and
// with the owner and permissions the replaced file had.
std::string makeBeside(Output& out) {
    const fs::path directory = out.place.has_parent_path() ? out.place.parent_path() : fs::path(".");
    out.temporary = claimSlot(directory);
    if (out.temporary == nullptr) return "the name is too long";
    const int made = ::mkostemp(out.temporary->path.data(), O_CLOEXEC);
    if (made < 0) {
        const int error = errno;
        releaseSlot(out.temporary, false);
        return "cannot create a file here: " + systemReason(error);
    }
    ::close(made);
    const char* temporary = out.temporary->path.data();
    errno = 0;
    if (!out.file->produce(temporary)) return producerFailure();
    const int written = ::open(temporary, O_WRONLY | O_CLOEXEC);
    if (written < 0 || ::fsync(written) != 0) {
        const int error = errno;
        if (written >= 0) ::close(written);
        return "cannot write: " + systemReason(error);
    }
    if (::close(written) != 0) return "cannot write: " + systemReason(errno);
    // Only root may give the file back to another owner; for others it stays their own.
    const bool otherOwner =
        out.existing && (out.existing->st_uid != ::geteuid() || out.existing->st_gid != ::getegid());
    [[maybe_unused]] const int ownerKept = otherOwner ? ::chown(temporary, out.existing->st_uid, out.existing->st_gid) : 0;
    const mode_t mode = out.existing ? out.existing->st_mode & 07777 : newFileMode();
    if (::chmod(temporary, mode) != 0) return "cannot set the permissions: " + systemReason(errno);
    return {};
}

// A named pipe nobody reads is refused rather than waited for.
std::string openStream(Output& out) {
    if (out.into >= 0) return {};
    out.into = ::open(out.place.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (out.into < 0) return errno == ENXIO ? "nobody reads from it" : "cannot be opened: " + systemReason(errno);
    out.ownsInto = true;
    ::fcntl(out.into, F_SETFL, ::fcntl(out.into, F_GETFL) & ~O_NONBLOCK);
    return {};
}

// ---- Putting it in place ----------------------------------------------------

std::string copyStream(const Output& out) {
    char buffer[65536];
    for (off_t offset = 0;;) {
        const ssize_t got = ::pread(out.memory, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return "cannot write: " + systemReason(errno);
        if (got == 0) return {};
        offset += got;
        for (ssize_t done = 0; done < got;) {
            const ssize_t written = ::write(out.into, buffer + done, static_cast<std::size_t>(got - done));
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return "cannot write: " + systemReason(written < 0 ? errno : ENOSPC);
            done += written;
        }
    }
}

// A second name for the file about to be replaced, so that a later failure
// can put it back: a hard link, or where the file system has none, the file
// itself moved aside. Empty when kept, else why not; a file that could not
// be put back is never replaced.
std::string keepBackup(Output& out) {
    const fs::path directory = out.place.has_parent_path() ? out.place.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 8; ++attempt) {
        out.backup = claimSlot(directory);
        if (out.backup == nullptr) return "the name is too long";
        const int reserved = ::mkostemp(out.backup->path.data(), O_CLOEXEC);
        if (reserved < 0) {
            const int error = errno;
            releaseSlot(out.backup, false);
            return "cannot keep the file to restore it: " + systemReason(error);
        }
        ::close(reserved);
        ::unlink(out.backup->path.data());
        if (::link(out.place.c_str(), out.backup->path.data()) == 0) return {};
        if (errno == EEXIST) {  // taken in the meantime: another name
            releaseSlot(out.backup, false);
            continue;
        }
        if (::rename(out.place.c_str(), out.backup->path.data()) == 0) {
            out.backupMoved = true;
            return {};
        }
        const int error = errno;
        releaseSlot(out.backup, false);
        return "cannot keep the file to restore it: " + systemReason(error);
    }
    return "cannot keep the file to restore it";
}

fs::path directoryOf(const Output& out) {
    return out.place.has_parent_path() ? out.place.parent_path() : fs::path(".");
}

// Directories are locked once each, known by their identity (one directory
// may be named in many ways: relative, absolute, through a link), and in
// the order of those identities, so that runs storing into the same
// directories cannot wait for each other in a ring.
class DirectoryLocks {
public:
    explicit DirectoryLocks(const std::vector<Output>& outputs) {
        std::map<std::pair<dev_t, ino_t>, int> directories;
        for (const Output& out : outputs) {
            if (out.delivery != Delivery::Replace) continue;
            const int opened = ::open(directoryOf(out).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat status {};
            if (opened < 0) continue;
            if (::fstat(opened, &status) != 0 || !directories.emplace(std::pair(status.st_dev, status.st_ino), opened).second)
                ::close(opened);
        }
        for (const auto& [identity, held] : directories) {
            while (::flock(held, LOCK_EX) != 0 && errno == EINTR) {
            }
            held_.push_back(held);
        }
    }
    ~DirectoryLocks() {
        for (const int held : held_) ::close(held);
    }
    DirectoryLocks(const DirectoryLocks&) = delete;
    DirectoryLocks& operator=(const DirectoryLocks&) = delete;

private:
    std::vector<int> held_;
};

// What an output writes into, whatever its name: the replaced file, the
// name a new file takes in its directory, the pipe, or the program's own
// standard output or error. Devices other than those take any number of
// writers and have none.
struct Identity {
    int kind = 0;  // 1 a file or pipe, 2 a new name in a directory, 3 an own descriptor
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
    auto operator<=>(const Identity&) const = default;
};

std::optional<Identity> identityOf(const Output& out) {
    struct stat status {};
    if (out.delivery == Delivery::Stream) {
        if (out.into >= 0) return Identity{3, 0, static_cast<ino_t>(out.into), {}};
        if (::stat(out.place.c_str(), &status) != 0) return std::nullopt;
        if (const int own = ownDescriptorOf(status); own >= 0) return Identity{3, 0, static_cast<ino_t>(own), {}};
        if (!S_ISFIFO(status.st_mode)) return std::nullopt;
        return Identity{1, status.st_dev, status.st_ino, {}};
    }
    if (out.existing) return Identity{1, out.existing->st_dev, out.existing->st_ino, {}};
    if (::stat(directoryOf(out).c_str(), &status) != 0) return std::nullopt;
    return Identity{2, status.st_dev, status.st_ino, out.place.filename().string()};
}

// Two outputs that would write into one file: the second would silently
// overwrite the first.
std::string sameAsEarlier(const std::vector<Output>& outputs, std::size_t index) {
    const auto identity = identityOf(outputs[index]);
    if (!identity) return {};
    for (std::size_t k = 0; k < index; ++k)
        if (identityOf(outputs[k]) == identity)
            return "is the same file as " + outputs[k].where() + ", given for " + outputs[k].file->name;
    return {};
}

class OutputRun {
public:
    explicit OutputRun(const std::vector<OutputFile>& files) {
        outputs_.resize(files.size());
        for (std::size_t k = 0; k < files.size(); ++k) outputs_[k].file = &files[k];
    }
    ~OutputRun() {
        for (Output& out : outputs_) {
            if (out.placed) {
                if (failed_ && out.backup) ::rename(out.backup->path.data(), out.place.c_str());
                else if (failed_ && !out.existing) ::unlink(out.place.c_str());
            }
            releaseSlot(out.temporary, !out.placed);
            releaseSlot(out.backup, !(out.placed && failed_));
            if (out.memory >= 0) ::close(out.memory);
            if (out.ownsInto) ::close(out.into);
        }
    }
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;

    std::optional<OutputFailure> write() {
        for (Output& out : outputs_)
            if (auto failure = failed(out, plan(out))) return failure;
        for (std::size_t k = 0; k < outputs_.size(); ++k)
            if (auto failure = failed(outputs_[k], sameAsEarlier(outputs_, k))) return failure;
        for (Output& out : outputs_)
            if (auto failure = failed(out, out.delivery == Delivery::Stream ? makeInMemory(out) : makeBeside(out)))
                return failure;
        for (Output& out : outputs_)
            if (out.delivery == Delivery::Stream)
                if (auto failure = failed(out, openStream(out))) return failure;
        const BrokenPipeAsError brokenPipe;
        const DirectoryLocks locks(outputs_);
        for (Output& out : outputs_)
            if (out.delivery == Delivery::Replace)
                if (auto failure = failed(out, place(out))) return failure;
        for (Output& out : outputs_)
            if (out.delivery == Delivery::Stream)
                if (auto failure = failed(out, copyStream(out))) return failure;
        return std::nullopt;
    }

private:
    std::optional<OutputFailure> failed(const Output& out, std::string reason) {
        if (reason.empty()) return std::nullopt;
        failed_ = true;
        return OutputFailure{out.file->name, out.where() + ": " + reason};
    }

    static std::string place(Output& out) {
        if (out.existing)
            if (std::string reason = keepBackup(out); !reason.empty()) return reason;
        if (::rename(out.temporary->path.data(), out.place.c_str()) != 0) {
            const int error = errno;
            if (out.backupMoved && ::rename(out.backup->path.data(), out.place.c_str()) == 0)
                releaseSlot(out.backup, false);
            return "cannot replace the file: " + systemReason(error);
        }
        out.placed = true;
        return {};
    }

    std::vector<Output> outputs_;
    bool failed_ = false;
};

}  // namespace

std::optional<OutputFailure> writeOutputs(const std::vector<OutputFile>& files) {
    // One run's outputs at a time: the interrupt handler knows one set of names.
    static std::mutex oneRunAtATime;
    const std::lock_guard<std::mutex> held(oneRunAtATime);
    const SlotStorage storage(files.size());
    const InterruptCleanup cleanup;
    return OutputRun(files).write();
}

OutputProducer bytesProducer(std::span<const std::uint8_t> bytes) {
    return bytesProducer(std::string(bytes.begin(), bytes.end()));
}

OutputProducer bytesProducer(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& path) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    };
}

}  // namespace varnel
