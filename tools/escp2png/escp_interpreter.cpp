#include "tools/escp2png/escp_interpreter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace varnel::tools {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kNeedles = 8;
constexpr int kFinestDotsPerInch = 360;
// ESC '2' and the printer's power-on line spacing: 1/6 inch.
constexpr int kSixthInch = 12;
// A page beyond this many pixels is refused rather than drawn.
constexpr std::int64_t kLargestPagePixels = std::int64_t{1} << 28;

// Dots per inch across of the bit-image densities picprint uses.
std::optional<int> densityDotsPerInch(std::uint8_t m) {
    switch (m) {
        case 0: return 60;
        case 1: return 120;
        case 6: return 90;
        default: return std::nullopt;
    }
}

// One dot column: its left edge in 1/360 inch, its top row, its needle byte.
struct Column {
    std::int64_t left = 0;
    std::int64_t top = 0;
    int dotsPerInch = 0;
    std::uint8_t needles = 0;
};

struct Layout {
    std::vector<Column> columns;
    std::vector<int> densities;  // in the order first used
    std::int64_t right = 0;   // 1/360 inch
    std::int64_t bottom = 0;  // rows of 1/72 inch
};

class Reader {
public:
    Reader(std::span<const std::uint8_t> stream, PrinterModel model) : stream_(stream), model_(model) {}

    PrintedPage run() {
        while (page_.ok() && at_ < stream_.size()) step();
        if (!page_.ok()) return std::move(page_);
        layout_.bottom = std::max(layout_.bottom, y_);
        draw();
        return std::move(page_);
    }

private:
    void step() {
        const std::size_t start = at_;
        const std::uint8_t byte = stream_[at_++];
        if (byte == 13) {
            x_ = 0;
        } else if (byte == 10) {
            y_ += spacing_;
        } else if (byte == kEsc) {
            escape(start);
        } else {
            refuse(start, "byte " + std::to_string(byte) + " is not a command this reader knows");
        }
    }

    void escape(std::size_t start) {
        if (at_ >= stream_.size()) return refuse(start, "the stream ends after ESC");
        const std::uint8_t command = stream_[at_++];
        if (command == '2') {
            spacing_ = model_ == PrinterModel::Ibm ? storedSpacing_ : kSixthInch;
            if (model_ == PrinterModel::Epson && start == afterSpacing_) noteIbmIdiom();
        } else if (command == 'A') {
            if (at_ >= stream_.size()) return refuse(start, "the stream ends inside ESC A");
            storedSpacing_ = stream_[at_++];
            if (model_ == PrinterModel::Epson) spacing_ = storedSpacing_;
            afterSpacing_ = at_;
        } else if (command == '*') {
            bitImage(start);
        } else {
            refuse(start, "ESC " + std::to_string(command) + " is not a command this reader knows");
        }
    }

    void bitImage(std::size_t start) {
        if (at_ + 3 > stream_.size()) return refuse(start, "the stream ends inside ESC *");
        const std::uint8_t m = stream_[at_];
        const auto dotsPerInch = densityDotsPerInch(m);
        if (!dotsPerInch) return refuse(start, "ESC * with the density " + std::to_string(m) + " is not read here");
        const std::size_t count = stream_[at_ + 1] + 256u * stream_[at_ + 2];
        at_ += 3;
        const std::size_t available = std::min(count, stream_.size() - at_);
        if (available < count) {
            page_.notes.push_back("the stream ends after " + std::to_string(available) + " of the " +
                                  std::to_string(count) + " data bytes of the bit image at offset " +
                                  std::to_string(start));
        }
        if (std::find(layout_.densities.begin(), layout_.densities.end(), *dotsPerInch) == layout_.densities.end()) {
            layout_.densities.push_back(*dotsPerInch);
        }
        const int step = kFinestDotsPerInch / *dotsPerInch;
        for (std::size_t i = 0; i < available; ++i) {
            layout_.columns.push_back({x_, y_, *dotsPerInch, stream_[at_ + i]});
            x_ += step;
        }
        at_ += available;
        layout_.right = std::max(layout_.right, x_);
        if (available > 0) layout_.bottom = std::max(layout_.bottom, y_ + kNeedles);
    }

    void noteIbmIdiom() {
        if (ibmIdiomNoted_) return;
        ibmIdiomNoted_ = true;
        page_.notes.push_back("ESC 2 right after ESC A undoes it on an EPSON printer; an IBM printer takes the "
                              "spacing into use (read the stream as IBM)");
    }

    void refuse(std::size_t offset, const std::string& what) {
        page_.error = "offset " + std::to_string(offset) + ": " + what;
    }

    // One pixel per dot column when the stream keeps to one density.
    void draw() {
        const int across = layout_.densities.size() == 1 ? layout_.densities.front() : kFinestDotsPerInch;
        const int unitsPerPixel = kFinestDotsPerInch / across;
        const std::int64_t width = layout_.right / unitsPerPixel;
        if (width * layout_.bottom > kLargestPagePixels) {
            page_.error = "the page would be " + std::to_string(width) + " by " + std::to_string(layout_.bottom) +
                          " dots, too large to draw";
            return;
        }
        page_.dotsPerInchAcross = across;
        page_.image = InkImage(static_cast<int>(width), static_cast<int>(layout_.bottom));
        for (const auto& column : layout_.columns) {
            const auto left = static_cast<int>(column.left / unitsPerPixel);
            const int dotWidth = across / column.dotsPerInch;
            for (int j = 0; j < kNeedles; ++j) {
                if ((column.needles & (0x80 >> j)) == 0) continue;
                const auto row = static_cast<int>(column.top + j);
                for (int dx = 0; dx < dotWidth; ++dx) page_.image.set(left + dx, row, true);
            }
        }
    }

    std::span<const std::uint8_t> stream_;
    std::size_t at_ = 0;
    std::int64_t x_ = 0;  // 1/360 inch
    std::int64_t y_ = 0;  // 1/72 inch
    PrinterModel model_;
    int spacing_ = kSixthInch;
    int storedSpacing_ = kSixthInch;
    std::size_t afterSpacing_ = SIZE_MAX;  // offset just after the last ESC A n
    bool ibmIdiomNoted_ = false;
    Layout layout_;
    PrintedPage page_;
};

}  // namespace

PrintedPage interpretPrinterStream(std::span<const std::uint8_t> stream, PrinterModel model) {
    return Reader(stream, model).run();
}

}  // namespace varnel::tools
