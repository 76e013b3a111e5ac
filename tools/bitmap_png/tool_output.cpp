#include "tools/bitmap_png/tool_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "shared/picture_file.h"

namespace varnel::tools {

namespace {

std::string systemReason(int error) { return std::strerror(error); }

// A device or a named pipe takes the bytes as they come; a named pipe nobody
// reads is refused rather than waited for.
std::string writeInto(const std::filesystem::path& output, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(output.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENXIO ? "nobody reads from it" : "cannot be opened for writing: " + systemReason(errno);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            const int error = errno;
            ::close(fd);
            return "cannot write: " + systemReason(error);
        }
        done += static_cast<std::size_t>(written);
    }
    return ::close(fd) == 0 ? std::string() : "cannot write: " + systemReason(errno);
}

}  // namespace

std::string writeToolOutput(const std::filesystem::path& output, const std::filesystem::path& input,
                            std::span<const std::uint8_t> bytes) {
    struct stat existing {};
    if (::stat(output.c_str(), &existing) == 0) {
        struct stat source {};
        if (::stat(input.c_str(), &source) == 0 && source.st_dev == existing.st_dev &&
            source.st_ino == existing.st_ino) {
            return "is the input itself; name another output";
        }
        if (S_ISDIR(existing.st_mode)) return "is a directory";
        if (S_ISCHR(existing.st_mode) || S_ISFIFO(existing.st_mode)) return writeInto(output, bytes);
    }
    const auto stored = storeFileSafely(output, bytes);
    return stored.stored ? std::string() : stored.reason;
}

}  // namespace varnel::tools
