#pragma once
// The picture file that passes a result screen from designer to picprint: a
// plain sequence of 81-byte records, one per screen row from the top, each a
// count byte 80 and the row's 640 pixels as 80 bytes, leftmost pixel in bit 7,
// bit 1 where the pixel has the background colour 0 and bit 0 for ink.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace varnel {

namespace platform {
class GraphicsAdapter;
}

constexpr int kPictureWidthPixels = 640;
constexpr int kPixelBytesPerRow = 80;
constexpr int kPictureRecordBytes = 1 + kPixelBytesPerRow;
// designer stores rows 0..400, whatever the height of the display.
constexpr int kDesignerPictureRows = 401;
// picprint holds rows 0..480.
constexpr int kRowStoreRows = 481;

struct PictureRow {
    std::uint8_t count = kPixelBytesPerRow;
    std::array<std::uint8_t, kPixelBytesPerRow> pixels = blankPixels();

    static constexpr std::array<std::uint8_t, kPixelBytesPerRow> blankPixels() {
        std::array<std::uint8_t, kPixelBytesPerRow> bytes{};
        bytes.fill(0xFF);
        return bytes;
    }

    // x in 0..639.
    bool isInk(int x) const;
    void setInk(int x, bool ink);
    void makeBlank() { pixels = blankPixels(); }

    bool operator==(const PictureRow&) const = default;
};

// Rows 0..480 of picprint; the rows beyond the last one loaded keep what an
// earlier picture left there.
using RowStore = std::array<PictureRow, kRowStoreRows>;

// Row y of the graphics screen as a record; rows below the visible screen (350..400
// on the 640 x 350 adapter) are background.
PictureRow readScreenRow(const platform::GraphicsAdapter& graphics, int row);

// The bytes of a picture file holding these rows in order.
std::vector<std::uint8_t> encodePicture(std::span<const PictureRow> rows);

enum class PictureProblem {
    None,
    CannotOpen,
    NotARegularFile,
    ReadFailed,
    NoCompleteRecord,
    TooManyRecords,
    BadCountByte,
};

struct PictureLoad {
    std::vector<PictureRow> rows;  // empty unless the file is a picture
    PictureProblem problem = PictureProblem::None;
    std::string reason;  // one line, why the file cannot be shown; empty when it can

    bool ok() const { return problem == PictureProblem::None; }
    // Number of the last row, 400 for a designer picture.
    int lastRow() const { return static_cast<int>(rows.size()) - 1; }
};

// Takes the complete records of a file (a trailing part shorter than a record
// is not read). Accepts 1..481 records, each starting with the count byte 80.
PictureLoad decodePicture(std::span<const std::uint8_t> bytes);

// Reads and checks the whole file before anything is shown, so that a file that
// is not a picture never reaches the row store; at most 481 records and one
// partial record are read, whatever the size of the file.
PictureLoad readPictureFile(const std::filesystem::path& path);

struct StoreOutcome {
    bool stored = false;
    std::string reason;  // one line, empty when stored
};

// Replaces (or creates) the file only once all bytes are written and flushed,
// as writeOutputs does (shared/output_files.h): on any failure the old file is
// left as it was. A file there that is not a regular file, or that the user
// may not write, is never replaced; a link is written through.
StoreOutcome storeFileSafely(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes the rows as a picture file with storeFileSafely.
StoreOutcome writePictureFile(const std::filesystem::path& path, std::span<const PictureRow> rows);

}  // namespace varnel
