/*
 * Emulates EGA/VGA display memory as one byte per pixel holding a 4-bit colour number, 640 pixels
 * wide and kMemoryRows deep, with the mode, viewport, image and row operations of the graphics
 * library. initGraph checks the driver and mode, then setGraphMode resets memory and every drawing
 * setting. Images and row reads convert between per-pixel bytes and bit planes eight pixels at a
 * time in 64-bit words. Calls that change what is shown bump revision_ through changed(), and
 * usedRows_ records how far memory has been written so that clearing can stop there.
 */
#include "platform/graphics_adapter.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/pc_font.h"

namespace varnel::platform {
namespace {

struct AdapterName {
    std::string_view name;
    AdapterKind kind;
    DetectedAdapter detected;
};

// What detection reports for each adapter: the driver and its best mode
// (EGA 640 x 350, VGA 640 x 480, the monochrome EGA's only mode).
constexpr std::array<AdapterName, 6> kAdapters = {{
    {"vga", AdapterKind::Vga, {kVgaDriver, 2}},
    {"ega", AdapterKind::Ega, {kEgaDriver, 1}},
    {"egamono", AdapterKind::EgaMono, {kEgaMonoDriver, 3}},
    {"cga", AdapterKind::Cga, {kCgaDriver, 4}},
    {"hercules", AdapterKind::Hercules, {kHerculesDriver, 0}},
    {"ega64", AdapterKind::Ega64, {kEga64Driver, 1}},
}};

// Rows of the modes the EGA/VGA driver offers; 0 for none.
int rowsOfMode(int driver, int mode) {
    // Only the VGA, EGA and monochrome EGA drivers have modes here, so initGraph refuses the CGA,
    // Hercules and EGA64 entries of kAdapters. VGA mode 2 gives 480 rows and EGA mode 1 gives 350.
    if (driver == kVgaDriver && mode >= 0 && mode <= 2) return std::array{200, 350, 480}[mode];
    if (driver == kEgaDriver && (mode == 0 || mode == 1)) return mode == 0 ? 200 : 350;
    if (driver == kEgaMonoDriver && mode == 3) return 350;
    return 0;
}

// Rounds up to whole plane bytes: a width of 10 takes 2.
int bytesPerPlaneRow(int width) { return (width + 7) / 8; }

// Width, then height, each as a 16-bit little-endian number.
constexpr std::size_t kImageHeaderBytes = 4;

// Images and display rows hold 8 pixels per byte of a bit plane, the leftmost
// in bit 7. They are converted 8 pixels at a time: the 8 colour bytes side by
// side in one 64-bit word, the leftmost in its lowest byte.
static_assert(std::endian::native == std::endian::little);
// A 1 in bit 0 of each of the eight bytes.
constexpr std::uint64_t kLowBits = 0x0101010101010101;

std::uint64_t loadEight(const std::uint8_t* pixels) {
    std::uint64_t eight;
    // memcpy reads the eight bytes at any alignment without breaking aliasing rules.
    std::memcpy(&eight, pixels, sizeof eight);
    return eight;
}

// Bit 0 of each byte of `bits` into one plane byte: byte i lands in bit 7 - i
// of the product's top byte, and no two partial products overlap.
std::uint8_t planeByte(std::uint64_t bits) {
    // If only pixel 0 is set (bits 0x01), it lands in bit 63 and gives 0x80; if only pixel 7 is
    // set, it lands in bit 56 and gives 0x01.
    return static_cast<std::uint8_t>(((bits & kLowBits) * 0x8040201008040201) >> 56);
}

// A plane byte spread back over 8 bytes of 0 or 1, the leftmost pixel lowest.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    // Built at compile time: spread[0x80] has a 1 in the lowest byte and spread[0x01] has a 1 in
    // the top byte.
    std::array<std::uint64_t, 256> spread{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned bit = 0; bit < 8; ++bit)
            if (byte & (0x80u >> bit)) spread[byte] |= std::uint64_t{1} << (8 * bit);
    return spread;
}();

// The columns [first, last) of an image row starting at memory column `x`
// that lie inside display memory's 640 columns.
struct Columns {
    int first, last;
};

Columns columnsInMemory(int x, int width, int memoryWidth) {
    // x -3 with width 10 gives [3, 10), and x 635 gives [0, 5). An image wholly outside yields
    // first >= last, and the callers' loops then do nothing.
    return {std::max(0, -x), std::min(width, memoryWidth - x)};
}

}  // namespace

AdapterKind adapterKindFromEnvironment() {
    const char* value = std::getenv("VARNEL_ADAPTER");
    if (value == nullptr || *value == '\0') return AdapterKind::Vga;
    std::string name = value;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& adapter : kAdapters)
        if (adapter.name == name) return adapter.kind;
    throw std::runtime_error(std::string("VARNEL_ADAPTER: unknown adapter \"") + value +
                             "\" (vga, ega, egamono, cga, hercules or ega64)");
}

GraphicsAdapter::GraphicsAdapter(std::optional<AdapterKind> fitted)
    : fitted_(fitted), upperGlyphs_(kGlyphs8x8.data() + 128 * 8) {}

DetectedAdapter GraphicsAdapter::detectGraph() const {
    // A fitted kind wins; otherwise the environment decides, and an unknown name throws.
    const AdapterKind kind = fitted_ ? *fitted_ : adapterKindFromEnvironment();
    for (const auto& adapter : kAdapters)
        if (adapter.kind == kind) return adapter.detected;
    return {};
}

void GraphicsAdapter::initGraph(int driver, int mode) {
    // Checked before any member changes, so a refused call leaves the adapter as it was.
    if (rowsOfMode(driver, mode) == 0)
        throw std::invalid_argument("the EGA/VGA driver has no mode " + std::to_string(mode) + " for driver " +
                                    std::to_string(driver));
    driver_ = driver;
    // The monochrome EGA has colours 0 and 1 only; setGraphMode makes maxColor_ the starting
    // drawing colour.
    maxColor_ = driver == kEgaMonoDriver ? 1 : 15;
    setGraphMode(mode);
}

void GraphicsAdapter::setGraphMode(int mode) {
    // Checked against the current driver_, so setGraphMode on its own never switches driver.
    const int rows = rowsOfMode(driver_, mode);
    if (rows == 0)
        throw std::invalid_argument("the EGA/VGA driver has no mode " + std::to_string(mode) + " for driver " +
                                    std::to_string(driver_));
    mode_ = mode;
    // height_ must be set before viewPort_ below, whose bottom comes from getMaxY.
    height_ = rows;
    active_ = true;
    // Only rows above usedRows_ can hold a colour other than 0, so clearing stops there and
    // usedRows_ goes back to 0.
    std::fill_n(frame_.begin(), static_cast<std::ptrdiff_t>(usedRows_) * kWidth, std::uint8_t{0});
    usedRows_ = 0;
    texts_.clear();
    textScreenPositions_.clear();
    viewPort_ = ViewPort{0, 0, getMaxX(), getMaxY(), true};
    backgroundColor_ = 0;
    color_ = maxColor_;
    lineWidth_ = LineWidth::Normal;
    textSize_ = 1;
    horizontal_ = HorizontalJustify::Left;
    vertical_ = VerticalJustify::Top;
    changed();
}

void GraphicsAdapter::restoreCrtMode() {
    // Display memory and settings are kept; only active_ is dropped.
    active_ = false;
    changed();
}

std::array<Rgb, 16> GraphicsAdapter::shownPalette() const {
    // The standard EGA/VGA colours, levels 0, 0x55, 0xAA and 0xFF.
    static constexpr std::array<Rgb, 16> kStandard = {{
        {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170}, {170, 0, 0}, {170, 0, 170}, {170, 85, 0},
        {170, 170, 170}, {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255}, {255, 85, 85},
        {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
    }};
    auto palette = kStandard;
    // Entry 0 shows the background colour's standard colour: after setBkColor(1) it is (0, 0,
    // 170).
    palette[0] = kStandard[backgroundColor_ & 15];
    return palette;
}

// Only the low four bits count, so 17 becomes 1. There is no revision bump because nothing on
// screen changes.
void GraphicsAdapter::setColor(int color) { color_ = color & 15; }

void GraphicsAdapter::setBkColor(int color) {
    // Colour number 0 is redefined: everything in the background changes at once.
    backgroundColor_ = color & 15;
    changed();
}

void GraphicsAdapter::setTextStyle(int size) { textSize_ = std::clamp(size, 1, 10); }

void GraphicsAdapter::setTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
    horizontal_ = horizontal;
    vertical_ = vertical;
}

void GraphicsAdapter::setViewPort(int left, int top, int right, int bottom, bool clip) {
    // Order matters: right and bottom are clamped to at least left and top, so setViewPort(100, 0,
    // 50, 10, true) gives left and right both 100.
    left = std::clamp(left, 0, getMaxX());
    right = std::clamp(right, left, getMaxX());
    top = std::clamp(top, 0, getMaxY());
    bottom = std::clamp(bottom, top, getMaxY());
    viewPort_ = ViewPort{left, top, right, bottom, clip};
}

void GraphicsAdapter::clearViewPort() {
    // Clears the viewport rectangle whether or not clipping is on; usedRows_ is left alone because
    // these pixels become colour 0.
    for (int y = viewPort_.top; y <= viewPort_.bottom; ++y)
        std::fill_n(frame_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + viewPort_.left,
                    viewPort_.right - viewPort_.left + 1, std::uint8_t{0});
    // Walks backwards so erasing entry i never shifts an entry not yet looked at; both vectors are
    // erased together to stay index-aligned.
    for (std::size_t i = texts_.size(); i-- > 0;) {
        const auto [x, y] = textScreenPositions_[i];
        if (x >= viewPort_.left && x <= viewPort_.right && y >= viewPort_.top && y <= viewPort_.bottom) {
            texts_.erase(texts_.begin() + static_cast<std::ptrdiff_t>(i));
            textScreenPositions_.erase(textScreenPositions_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    changed();
}

GraphicsAdapter::ClipBox GraphicsAdapter::clipBox() const {
    // With clipping off, drawing is still kept to the visible screen, not all of display memory.
    if (viewPort_.clip) return {viewPort_.left, viewPort_.top, viewPort_.right, viewPort_.bottom};
    return {0, 0, getMaxX(), getMaxY()};
}

std::size_t GraphicsAdapter::imageSize(int left, int top, int right, int bottom) const {
    const int width = std::abs(right - left) + 1;
    const int height = std::abs(bottom - top) + 1;
    // A 10 x 3 area takes 4 + 3 * 4 * 2 = 28 bytes; abs lets the corners come in either order.
    return kImageHeaderBytes + static_cast<std::size_t>(height) * 4 * static_cast<std::size_t>(bytesPerPlaneRow(width));
}

void GraphicsAdapter::getImage(int left, int top, int right, int bottom, std::span<std::uint8_t> image) const {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    if (image.size() < imageSize(left, top, right, bottom))
        throw std::length_error("image buffer smaller than the image");
    const int width = right - left + 1, height = bottom - top + 1;
    const int planeBytes = bytesPerPlaneRow(width);
    image[0] = static_cast<std::uint8_t>(width & 0xFF);
    image[1] = static_cast<std::uint8_t>(width >> 8);
    image[2] = static_cast<std::uint8_t>(height & 0xFF);
    image[3] = static_cast<std::uint8_t>(height >> 8);
    // Zero-filled first, so rows and columns outside display memory read as colour 0.
    std::fill(image.begin() + kImageHeaderBytes, image.end(), std::uint8_t{0});
    // The area is relative to the viewport's top left but clipped only to display memory, not to
    // the viewport.
    const int x = viewPort_.left + left;
    const auto [first, last] = columnsInMemory(x, width, kWidth);
    for (int row = 0; row < height; ++row) {
        const int y = viewPort_.top + top + row;
        if (y < 0 || y >= kMemoryRows) continue;
        const std::uint8_t* memoryRow = frame_.data() + static_cast<std::size_t>(y) * kWidth;
        std::uint8_t* planes = image.data() + kImageHeaderBytes + static_cast<std::size_t>(row) * 4 * planeBytes;
        // column counts pixels from the image's left edge and starts at a multiple of 8, so each
        // step fills exactly plane byte column / 8.
        for (int column = first & ~7; column < last; column += 8) {
            const int from = std::max(column, first), to = std::min(column + 8, last);
            std::uint64_t colours;
            if (to - from == 8) {
                colours = loadEight(memoryRow + x + column);
            } else {
                // A partial group is copied into zeros at its offset, so the pixels outside memory
                // stay 0.
                std::array<std::uint8_t, 8> eight{};
                std::copy(memoryRow + x + from, memoryRow + x + to, eight.begin() + (from - column));
                colours = loadEight(eight.data());
            }
            for (int plane = 0; plane < 4; ++plane)
                planes[plane * planeBytes + column / 8] = planeByte(colours >> plane);
        }
    }
}

void GraphicsAdapter::putImage(int left, int top, std::span<const std::uint8_t> image, PutMode mode) {
    // A buffer too short for its header, or for its own width and height, is ignored without
    // error.
    if (image.size() < kImageHeaderBytes) return;
    const int width = image[0] | image[1] << 8, height = image[2] | image[3] << 8;
    const int planeBytes = bytesPerPlaneRow(width);
    if (image.size() < kImageHeaderBytes + static_cast<std::size_t>(height) * 4 * static_cast<std::size_t>(planeBytes))
        return;
    const int x = viewPort_.left + left;
    const auto [first, last] = columnsInMemory(x, width, kWidth);
    for (int row = 0; row < height; ++row) {
        const int y = viewPort_.top + top + row;
        if (y < 0 || y >= kMemoryRows) continue;
        // Only rows that receive pixels inside memory raise usedRows_.
        if (first < last) usedRows_ = std::max(usedRows_, y + 1);
        std::uint8_t* memoryRow = frame_.data() + static_cast<std::size_t>(y) * kWidth;
        const std::uint8_t* planes = image.data() + kImageHeaderBytes + static_cast<std::size_t>(row) * 4 * planeBytes;
        for (int column = first & ~7; column < last; column += 8) {
            std::uint64_t colours = 0;
            // kSpread gives each pixel 0 or 1, and shifting by plane puts it in that plane's bit,
            // so the four planes rebuild colour numbers 0..15.
            for (int plane = 0; plane < 4; ++plane) colours |= kSpread[planes[plane * planeBytes + column / 8]] << plane;
            const int from = std::max(column, first), to = std::min(column + 8, last);
            std::uint8_t* target = memoryRow + x + from;
            // A full group writes eight bytes at once; Or mode merges in the colour numbers
            // already there.
            if (to - from == 8) {
                if (mode == PutMode::Or) colours |= loadEight(target);
                std::memcpy(target, &colours, sizeof colours);
                continue;
            }
            // Partial groups write only columns from..to. Memory outside the image stays
            // untouched, and the padding bits past the width are never written.
            std::array<std::uint8_t, 8> eight;
            std::memcpy(eight.data(), &colours, sizeof colours);
            if (mode == PutMode::Or)
                for (int c = from; c < to; ++c) *target++ |= eight[static_cast<std::size_t>(c - column)];
            else
                std::copy(eight.begin() + (from - column), eight.begin() + (to - column), target);
        }
    }
    changed();
}

std::array<std::uint8_t, GraphicsAdapter::kBytesPerRow> GraphicsAdapter::readRowColourZero(int row) const {
    std::array<std::uint8_t, kBytesPerRow> bits{};
    // A row outside memory reports no colour-0 pixels at all.
    if (row < 0 || row >= kMemoryRows) return bits;
    const std::uint8_t* memoryRow = frame_.data() + static_cast<std::size_t>(row) * kWidth;
    for (std::size_t byte = 0; byte < bits.size(); ++byte) {
        const std::uint64_t colours = loadEight(memoryRow + 8 * byte);
        // The top bit of each byte is set where that colour is not zero.
        const std::uint64_t notZero = ((colours & kLowBits * 0x7F) + kLowBits * 0x7F) | colours;
        // Inverting and shifting by 7 puts a 1 at bit 0 of each byte whose colour was 0, which
        // planeByte packs leftmost pixel first.
        bits[byte] = planeByte(~notZero >> 7);
    }
    return bits;
}

void GraphicsAdapter::writeRowAllPlanes(int row, std::span<const std::uint8_t, kBytesPerRow> bytes) {
    if (row < 0 || row >= kMemoryRows) return;
    usedRows_ = std::max(usedRows_, row + 1);
    for (int x = 0; x < kWidth; ++x)
        at(x, row) = (bytes[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) ? 15 : 0;
    changed();
}

void GraphicsAdapter::setUpperGlyphs(const std::uint8_t* table) {
    // Null restores the standard glyphs. Only the pointer is stored, so the table must stay valid
    // while it is in force.
    upperGlyphs_ = table != nullptr ? table : kGlyphs8x8.data() + 128 * 8;
}

}  // namespace varnel::platform
