#include "shared/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/graphics_adapter.h"

namespace varnel {

namespace {

std::uint8_t bitOf(int x) { return static_cast<std::uint8_t>(0x80 >> (x % 8)); }

PictureLoad refused(PictureProblem problem, std::string reason) {
    PictureLoad load;
    load.problem = problem;
    load.reason = std::move(reason);
    return load;
}

std::string systemReason(int error) { return std::strerror(error); }

// Closes the descriptor when it leaves scope unless it was closed on purpose.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The permissions a newly created file would get, or those of the file being replaced.
mode_t modeForReplacement(const std::filesystem::path& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// A name beside the file, so that the rename stays on one file system, and no
// longer than the file systems take (255 bytes) whatever the file's own name.
std::string temporaryName(const std::filesystem::path& path) {
    constexpr std::size_t kStemBytes = 200;
    std::string name = ".";
    name.append(path.filename().string(), 0, kStemBytes);
    name.append(".XXXXXX");
    return (path.has_parent_path() ? path.parent_path() / name : std::filesystem::path(name)).string();
}

// Why a file already at the path must stay as it is; empty when there is none
// or it may be replaced. The rename would ignore the file's own protection.
std::string replacementRefusal(const std::filesystem::path& path) {
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0) return {};
    if (!S_ISREG(old.st_mode)) return "cannot replace it: not a regular file";
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return "cannot replace the file: " + systemReason(errno);
    return {};
}

}  // namespace

bool PictureRow::isInk(int x) const { return (pixels[static_cast<std::size_t>(x / 8)] & bitOf(x)) == 0; }

void PictureRow::setInk(int x, bool ink) {
    auto& byte = pixels[static_cast<std::size_t>(x / 8)];
    byte = ink ? static_cast<std::uint8_t>(byte & ~bitOf(x)) : static_cast<std::uint8_t>(byte | bitOf(x));
}

PictureRow readScreenRow(const platform::GraphicsAdapter& graphics, int row) {
    PictureRow record;
    if (row >= 0 && row < graphics.height()) record.pixels = graphics.readRowColourZero(row);
    return record;
}

std::vector<std::uint8_t> encodePicture(std::span<const PictureRow> rows) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(rows.size() * kPictureRecordBytes);
    for (const auto& row : rows) {
        bytes.push_back(kPixelBytesPerRow);
        bytes.insert(bytes.end(), row.pixels.begin(), row.pixels.end());
    }
    return bytes;
}

PictureLoad decodePicture(std::span<const std::uint8_t> bytes) {
    const std::size_t records = bytes.size() / kPictureRecordBytes;
    if (records == 0) return refused(PictureProblem::NoCompleteRecord, "no complete record of 81 bytes");
    if (records > kRowStoreRows) return refused(PictureProblem::TooManyRecords, "more than 481 rows");
    PictureLoad load;
    load.rows.resize(records);
    for (std::size_t r = 0; r < records; ++r) {
        const auto record = bytes.subspan(r * kPictureRecordBytes, kPictureRecordBytes);
        if (record[0] != kPixelBytesPerRow) {
            return refused(PictureProblem::BadCountByte,
                           "row " + std::to_string(r) + " does not start with the count 80");
        }
        std::copy(record.begin() + 1, record.end(), load.rows[r].pixels.begin());
    }
    return load;
}

PictureLoad readPictureFile(const std::filesystem::path& path) {
    // O_NONBLOCK keeps a named pipe without a writer from holding the program.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return refused(PictureProblem::CannotOpen, "cannot be opened: " + systemReason(errno));
    struct stat status {};
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return refused(PictureProblem::NotARegularFile, "not a regular file");
    }
    // One byte beyond the largest acceptable file tells a file of too many rows.
    constexpr std::size_t kLargestFile = kRowStoreRows * kPictureRecordBytes + kPictureRecordBytes - 1;
    std::vector<std::uint8_t> bytes(kLargestFile + 1);
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refused(PictureProblem::ReadFailed, "cannot be read: " + systemReason(errno));
        }
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return decodePicture(bytes);
}

StoreOutcome storeFileSafely(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    if (auto refusal = replacementRefusal(path); !refusal.empty()) return {false, std::move(refusal)};
    std::string temporary = temporaryName(path);
    const mode_t mode = modeForReplacement(path);
    Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
    if (file.fd < 0) return {false, "cannot create a file here: " + systemReason(errno)};

    const auto fail = [&](const char* what) {
        const int error = errno;
        if (file.fd >= 0) ::close(file.release());
        ::unlink(temporary.c_str());
        return StoreOutcome{false, std::string(what) + systemReason(error)};
    };
    if (!writeAll(file.fd, bytes)) return fail("cannot write: ");
    if (::fchmod(file.fd, mode) != 0) return fail("cannot set the permissions: ");
    if (::fsync(file.fd) != 0) return fail("cannot write: ");
    if (::close(file.release()) != 0) return fail("cannot write: ");
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail("cannot replace the file: ");
    return {true, {}};
}

StoreOutcome writePictureFile(const std::filesystem::path& path, std::span<const PictureRow> rows) {
    return storeFileSafely(path, encodePicture(rows));
}

}  // namespace varnel
