/*
 * Interprets a printer byte stream into a DotLayout. Reader walks the bytes once and keeps the
 * head position x_ and y_ in 1/360 inch and the line spacing in 1/72-inch steps; each ESC * image
 * appends one DotColumn per data byte at the current position. The first byte outside the subset
 * or the size limits sets layout_.error, which stops the loop, and the columns gathered so far are
 * then dropped. likelyPrinterModel picks the command set to read with, and interpretPrinterStream
 * hands the finished layout to drawPage.
 */
#include "tools/escp2png/escp_interpreter.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace varnel::tools {

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kNeedles = 8;
// A line step of n/72 inch in layout units.
constexpr int kUnitsPerLineStep = kLayoutUnitsPerInch / 72;
// ESC '2' and the printer's power-on line spacing: 1/6 inch.
constexpr int kSixthInch = 12;
// 14 × 360 = 5040 units is the limit each bit image's end is checked against; kLongestPaper, 100 ×
// 360 = 36000 units, is the limit on y_ after each line feed.
constexpr std::int64_t kWidestLine = std::int64_t{kWidestLineInches} * kLayoutUnitsPerInch;
constexpr std::int64_t kLongestPaper = std::int64_t{kLongestPaperInches} * kLayoutUnitsPerInch;

// Dots per inch across of the bit-image densities picprint uses.
std::optional<int> densityDotsPerInch(std::uint8_t m) {
    switch (m) {
        case 0: return 60;
        case 1: return 120;
        case 6: return 90;
        default: return std::nullopt;
    }
}

class Reader {
public:
    Reader(std::span<const std::uint8_t> stream, PrinterModel model) : stream_(stream), model_(model) {}

    DotLayout run() {
        // The size is checked before any byte is read, and the message gives the limit in whole
        // megabytes (2).
        if (stream_.size() > kLargestStreamBytes) {
            layout_.error = "more than " + std::to_string(kLargestStreamBytes / (1024 * 1024)) +
                            " MB, far more than any print of picprint's";
            // run moves layout_ out, so a Reader serves one run; layOutDots builds a fresh one for
            // each call.
            return std::move(layout_);
        }
        while (layout_.ok() && at_ < stream_.size()) step();
        if (layout_.ok()) {
            // A stream that ends in line feeds without dots still counts their paper, because
            // paperFed is at least the final y_.
            layout_.paperFed = std::max(layout_.paperFed, y_);
        } else {
            layout_.columns.clear();
        }
        return std::move(layout_);
    }

private:
    void step() {
        const std::size_t start = at_;
        const std::uint8_t byte = stream_[at_++];
        if (byte == 13) {
            x_ = 0;
        } else if (byte == 10) {
            // With the power-on spacing of 12, one LF moves down 12 × 5 = 60 units, which is 1/6
            // inch; after ESC A 24 it moves 120.
            y_ += std::int64_t{spacing_} * kUnitsPerLineStep;
            if (y_ > kLongestPaper) {
                refuse(start, "the paper would be longer than " + std::to_string(kLongestPaperInches) + " inches");
            }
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
            // On IBM, ESC 2 takes in the spacing stored by the last ESC A (12 until one comes); on
            // EPSON, it resets the spacing to 12.
            spacing_ = model_ == PrinterModel::Ibm ? storedSpacing_ : kSixthInch;
            // start equals afterSpacing_ only when this ESC begins at the byte right after an ESC
            // A n; because afterSpacing_ starts at SIZE_MAX, nothing matches before the first ESC
            // A.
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
        // The column count comes low byte first: n1 = 64 and n2 = 1 give 320 columns.
        const std::size_t count = stream_[at_ + 1] + 256u * stream_[at_ + 2];
        at_ += 3;
        // A short image is drawn with the bytes that are there and gets a note; it is not refused.
        const std::size_t available = std::min(count, stream_.size() - at_);
        if (available < count) {
            layout_.notes.push_back("the stream ends after " + std::to_string(available) + " of the " +
                                    std::to_string(count) + " data bytes of the bit image at offset " +
                                  std::to_string(start));
        }
        // Units per column are 360/60 = 6, 360/90 = 4 and 360/120 = 3, so 320 columns at density 1
        // span 960 units, or 2 2/3 inch.
        const int step = kLayoutUnitsPerInch / *dotsPerInch;
        // The width is checked before any column is pushed, so a refused image adds nothing.
        if (x_ + std::int64_t{step} * static_cast<std::int64_t>(available) > kWidestLine) {
            return refuse(start, "the line would be wider than " + std::to_string(kWidestLineInches) + " inches");
        }
        for (std::size_t i = 0; i < available; ++i) {
            layout_.columns.push_back({static_cast<std::int32_t>(x_), static_cast<std::int32_t>(y_),
                                       static_cast<std::uint8_t>(*dotsPerInch), stream_[at_ + i]});
            x_ += step;
        }
        at_ += available;
        // The paper reaches at least past the eight needles, to y_ + 8 × 5 = y_ + 40 units; an
        // image of no bytes feeds nothing.
        if (available > 0) layout_.paperFed = std::max(layout_.paperFed, y_ + kNeedles * kUnitsPerLineStep);
    }

    void noteIbmIdiom() {
        // The note is added once per stream, however often the idiom recurs.
        if (ibmIdiomNoted_) return;
        ibmIdiomNoted_ = true;
        layout_.notes.push_back("ESC 2 right after ESC A undoes it on an EPSON printer; an IBM printer takes the "
                                "spacing into use (read the stream as IBM)");
    }

    void refuse(std::size_t offset, const std::string& what) {
        layout_.error = "offset " + std::to_string(offset) + ": " + what;
    }

    std::span<const std::uint8_t> stream_;
    std::size_t at_ = 0;
    std::int64_t x_ = 0;  // 1/360 inch
    std::int64_t y_ = 0;  // 1/360 inch
    PrinterModel model_;
    int spacing_ = kSixthInch;
    int storedSpacing_ = kSixthInch;
    std::size_t afterSpacing_ = SIZE_MAX;  // offset just after the last ESC A n
    bool ibmIdiomNoted_ = false;
    DotLayout layout_;
};

}  // namespace

DotLayout layOutDots(std::span<const std::uint8_t> stream, PrinterModel model) { return Reader(stream, model).run(); }

PrinterModel likelyPrinterModel(std::span<const std::uint8_t> stream) {
    // Matches ESC 'A' n ESC '2' with any n at k+2. The bound k + 4 < size keeps the fifth byte in
    // range, and a stream shorter than five bytes reads as EPSON.
    for (std::size_t k = 0; k + 4 < stream.size(); ++k)
        if (stream[k] == kEsc && stream[k + 1] == 'A' && stream[k + 3] == kEsc && stream[k + 4] == '2')
            return PrinterModel::Ibm;
    return PrinterModel::Epson;
}

PrintedPage interpretPrinterStream(std::span<const std::uint8_t> stream, PrinterModel model, int dotsPerInch) {
    return drawPage(layOutDots(stream, model), dotsPerInch);
}

}  // namespace varnel::tools
