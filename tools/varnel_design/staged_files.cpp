#include "tools/varnel_design/staged_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace varnel::tools {
namespace {

namespace fs = std::filesystem;

// How a target takes its bytes: a regular file (or a new one) is replaced
// by renaming; standard output, a device or a named pipe takes them as they
// come, as a program writing there would, after every file is in place.
enum class Delivery { Replace, Stream, Refuse };

Delivery deliveryOf(const fs::path& target, std::string& reason) {
    if (target == "-") return Delivery::Stream;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) != 0) return Delivery::Replace;
    if (S_ISREG(existing.st_mode)) return Delivery::Replace;
    if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) return Delivery::Stream;
    reason = S_ISDIR(existing.st_mode) ? "is a directory" : "is not a regular file";
    return Delivery::Refuse;
}

struct Staged {
    fs::path temporary;
    const StagedFile* file;
};

// A fresh temporary file beside `target`, readable as a new file would be.
std::optional<fs::path> temporaryBeside(const fs::path& target, std::string& reason) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name += ".XXXXXX";
    std::string pattern = (directory / name).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    ::close(descriptor);
    return fs::path(pattern);
}

void removeAll(const std::vector<Staged>& staged) {
    std::error_code ignored;
    for (const auto& entry : staged) fs::remove(entry.temporary, ignored);
}

// The whole file into the descriptor; empty when done, else why not.
std::string copyInto(const fs::path& path, int descriptor) {
    std::ifstream in(path, std::ios::binary);
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        std::size_t done = 0;
        const auto count = static_cast<std::size_t>(in.gcount());
        while (done < count) {
            const ssize_t written = ::write(descriptor, buffer + done, count - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return std::string("cannot write: ") + std::strerror(errno);
            done += static_cast<std::size_t>(written);
        }
    }
    return in.eof() ? std::string() : "cannot write";
}

// A named pipe nobody reads is refused rather than waited for.
std::string streamInto(const fs::path& target, const fs::path& content) {
    if (target == "-") return copyInto(content, STDOUT_FILENO);
    const int descriptor = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENXIO ? "nobody reads from it" : std::string("cannot be opened: ") + std::strerror(errno);
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::string reason = copyInto(content, descriptor);
    if (::close(descriptor) != 0 && reason.empty()) reason = std::string("cannot write: ") + std::strerror(errno);
    return reason;
}

std::optional<StageFailure> stream(const StagedFile& file) {
    std::string reason;
    const auto temporary = temporaryBeside(fs::temp_directory_path() / "varnel-design", reason);
    if (!temporary) return StageFailure{file.name, "no temporary file: " + reason};
    reason = file.produce(*temporary) ? streamInto(file.target, *temporary) : "could not be made";
    std::error_code ignored;
    fs::remove(*temporary, ignored);
    if (reason.empty()) return std::nullopt;
    return StageFailure{file.name, (file.target == "-" ? "standard output" : file.target.string()) + ": " + reason};
}

}  // namespace

std::optional<StageFailure> writeStaged(const std::vector<StagedFile>& files) {
    std::vector<Staged> staged;
    std::vector<const StagedFile*> streams;
    for (const auto& file : files) {
        std::string reason;
        const Delivery delivery = deliveryOf(file.target, reason);
        if (delivery == Delivery::Stream) {
            streams.push_back(&file);
            continue;
        }
        const auto temporary = delivery == Delivery::Refuse ? std::nullopt : temporaryBeside(file.target, reason);
        if (!temporary) {
            removeAll(staged);
            return StageFailure{file.name, file.target.string() + ": " + reason};
        }
        staged.push_back({*temporary, &file});
        if (!file.produce(*temporary)) {
            removeAll(staged);
            return StageFailure{file.name, file.target.string() + ": could not be written"};
        }
    }
    for (std::size_t k = 0; k < staged.size(); ++k) {
        std::error_code error;
        fs::rename(staged[k].temporary, staged[k].file->target, error);
        if (error) {
            removeAll({staged.begin() + static_cast<std::ptrdiff_t>(k), staged.end()});
            return StageFailure{staged[k].file->name, staged[k].file->target.string() + ": " + error.message()};
        }
    }
    for (const StagedFile* file : streams)
        if (auto failure = stream(*file)) return failure;
    return std::nullopt;
}

FileProducer bytesProducer(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& path) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    };
}

}  // namespace varnel::tools
