/*
 * Reads, checks, encodes and stores picture files, and sets or tests single pixels of a row
 * record. encodePicture writes each row as a count byte followed by its 80 pixel bytes, and
 * decodePicture reverses this, rejecting the whole file at the first bad record. readPictureFile
 * fills one bounded buffer from a non-blocking descriptor and passes it to decodePicture.
 * storeFileSafely refuses a path that exists but is not a regular file; otherwise writeOutputs
 * does the replacement.
 */
#include "shared/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/graphics_adapter.h"
#include "shared/output_files.h"

namespace varnel {

namespace {

// Mask of pixel x within its byte, leftmost pixel in bit 7: x = 10 gives 10 % 8 = 2 and 0x80 >> 2
// = 0x20, in byte 10 / 8 = 1.
std::uint8_t bitOf(int x) { return static_cast<std::uint8_t>(0x80 >> (x % 8)); }

// The load returned here has no rows, so a rejected file never passes on rows decoded before the
// failure.
PictureLoad refused(PictureProblem problem, std::string reason) {
    PictureLoad load;
    load.problem = problem;
    load.reason = std::move(reason);
    return load;
}

std::string systemReason(int error) { return std::strerror(error); }

// Closes the descriptor when it leaves scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

// Ink is a cleared bit because the background is stored as 1, which is why blank rows are all
// 0xFF.
bool PictureRow::isInk(int x) const { return (pixels[static_cast<std::size_t>(x / 8)] & bitOf(x)) == 0; }

void PictureRow::setInk(int x, bool ink) {
    auto& byte = pixels[static_cast<std::size_t>(x / 8)];
    // Only the bit of pixel x changes; the other seven pixels in the byte keep their values.
    byte = ink ? static_cast<std::uint8_t>(byte & ~bitOf(x)) : static_cast<std::uint8_t>(byte | bitOf(x));
}

PictureRow readScreenRow(const platform::GraphicsAdapter& graphics, int row) {
    PictureRow record;
    // A row outside 0..height-1 keeps the blank pixels, so rows below a shorter screen come out as
    // background.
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
    // Integer division drops a trailing partial record: 200 bytes make 2 records, and the last 38
    // bytes are never checked.
    const std::size_t records = bytes.size() / kPictureRecordBytes;
    if (records == 0) return refused(PictureProblem::NoCompleteRecord, "no complete record of 81 bytes");
    if (records > kRowStoreRows) return refused(PictureProblem::TooManyRecords, "more than 481 rows");
    PictureLoad load;
    load.rows.resize(records);
    for (std::size_t r = 0; r < records; ++r) {
        const auto record = bytes.subspan(r * kPictureRecordBytes, kPictureRecordBytes);
        // Any count other than 80 rejects the whole file; the row's own count field keeps its
        // default of 80.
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
    // A failed fstat is reported the same way as a file that is not regular.
    if (::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        return refused(PictureProblem::NotARegularFile, "not a regular file");
    }
    // One byte beyond the largest acceptable file tells a file of too many rows.
    constexpr std::size_t kLargestFile = kRowStoreRows * kPictureRecordBytes + kPictureRecordBytes - 1;
    // The limit is 481 × 81 + 80 = 39041 bytes, so the buffer holds 39042. A file of 482 full
    // records fills it and is refused as too many rows, while 481 records plus 80 stray bytes
    // decode as 481.
    std::vector<std::uint8_t> bytes(kLargestFile + 1);
    std::size_t filled = 0;
    // Reads run until the buffer is full or end of file, adding up short reads and retrying after
    // EINTR.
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
    struct stat existing {};
    // stat follows links, so a link to a regular file passes. A path that does not exist makes
    // stat fail, and the file is then created.
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return {false, "cannot replace it: not a regular file"};
    const auto failure = writeOutputs({{path, bytesProducer(bytes), path.string()}});
    if (!failure) return {true, {}};
    // The reason without the path in front of it: the caller names the file.
    const std::string prefix = path.string() + ": ";
    // rfind with position 0 tests for a leading prefix: "a.pic: cannot rename" becomes "cannot
    // rename", and a reason without the prefix is kept whole.
    return {false, failure->reason.substr(failure->reason.rfind(prefix, 0) == 0 ? prefix.size() : 0)};
}

StoreOutcome writePictureFile(const std::filesystem::path& path, std::span<const PictureRow> rows) {
    return storeFileSafely(path, encodePicture(rows));
}

}  // namespace varnel
