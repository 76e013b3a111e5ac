#include "platform/graphics_adapter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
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
    if (driver == kVgaDriver && mode >= 0 && mode <= 2) return std::array{200, 350, 480}[mode];
    if (driver == kEgaDriver && (mode == 0 || mode == 1)) return mode == 0 ? 200 : 350;
    if (driver == kEgaMonoDriver && mode == 3) return 350;
    return 0;
}

int bytesPerPlaneRow(int width) { return (width + 7) / 8; }

constexpr std::size_t kImageHeaderBytes = 4;

}  // namespace

AdapterKind adapterKindFromEnvironment() {
    const char* value = std::getenv("VARNEL_ADAPTER");
    if (value == nullptr || *value == '\0') return AdapterKind::Vga;
    std::string name = value;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& adapter : kAdapters)
        if (adapter.name == name) return adapter.kind;
    throw std::runtime_error(std::string("VARNEL_ADAPTER: unknown adapter \"") + value +
                             "\" (vga, ega, egamono, cga, hercules or ega64)");
}

GraphicsAdapter::GraphicsAdapter(std::optional<AdapterKind> fitted)
    : fitted_(fitted), upperGlyphs_(kGlyphs8x8.data() + 128 * 8) {}

DetectedAdapter GraphicsAdapter::detectGraph() const {
    const AdapterKind kind = fitted_ ? *fitted_ : adapterKindFromEnvironment();
    for (const auto& adapter : kAdapters)
        if (adapter.kind == kind) return adapter.detected;
    return {};
}

void GraphicsAdapter::initGraph(int driver, int mode) {
    if (rowsOfMode(driver, mode) == 0)
        throw std::invalid_argument("the EGA/VGA driver has no mode " + std::to_string(mode) + " for driver " +
                                    std::to_string(driver));
    driver_ = driver;
    maxColor_ = driver == kEgaMonoDriver ? 1 : 15;
    setGraphMode(mode);
}

void GraphicsAdapter::setGraphMode(int mode) {
    const int rows = rowsOfMode(driver_, mode);
    if (rows == 0)
        throw std::invalid_argument("the EGA/VGA driver has no mode " + std::to_string(mode) + " for driver " +
                                    std::to_string(driver_));
    mode_ = mode;
    height_ = rows;
    active_ = true;
    std::fill(frame_.begin(), frame_.end(), 0);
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
    palette[0] = kStandard[backgroundColor_ & 15];
    return palette;
}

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
    left = std::clamp(left, 0, getMaxX());
    right = std::clamp(right, left, getMaxX());
    top = std::clamp(top, 0, getMaxY());
    bottom = std::clamp(bottom, top, getMaxY());
    viewPort_ = ViewPort{left, top, right, bottom, clip};
}

void GraphicsAdapter::clearViewPort() {
    for (int y = viewPort_.top; y <= viewPort_.bottom; ++y)
        std::fill_n(frame_.begin() + static_cast<std::ptrdiff_t>(y) * kWidth + viewPort_.left,
                    viewPort_.right - viewPort_.left + 1, std::uint8_t{0});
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
    if (viewPort_.clip) return {viewPort_.left, viewPort_.top, viewPort_.right, viewPort_.bottom};
    return {0, 0, getMaxX(), getMaxY()};
}

std::size_t GraphicsAdapter::imageSize(int left, int top, int right, int bottom) const {
    const int width = std::abs(right - left) + 1;
    const int height = std::abs(bottom - top) + 1;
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
    std::fill(image.begin() + kImageHeaderBytes, image.end(), std::uint8_t{0});
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int x = viewPort_.left + left + column, y = viewPort_.top + top + row;
            if (!inMemory(x, y)) continue;
            const std::uint8_t value = pixel(x, y);
            for (int plane = 0; plane < 4; ++plane) {
                if (!(value & (1 << plane))) continue;
                const std::size_t offset =
                    kImageHeaderBytes + static_cast<std::size_t>((row * 4 + plane) * planeBytes + column / 8);
                image[offset] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
            }
        }
    }
}

void GraphicsAdapter::putImage(int left, int top, std::span<const std::uint8_t> image, PutMode mode) {
    if (image.size() < kImageHeaderBytes) return;
    const int width = image[0] | image[1] << 8, height = image[2] | image[3] << 8;
    const int planeBytes = bytesPerPlaneRow(width);
    if (image.size() < kImageHeaderBytes + static_cast<std::size_t>(height) * 4 * static_cast<std::size_t>(planeBytes))
        return;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const int x = viewPort_.left + left + column, y = viewPort_.top + top + row;
            if (!inMemory(x, y)) continue;
            std::uint8_t value = 0;
            for (int plane = 0; plane < 4; ++plane) {
                const std::size_t offset =
                    kImageHeaderBytes + static_cast<std::size_t>((row * 4 + plane) * planeBytes + column / 8);
                if (image[offset] & (0x80 >> (column % 8))) value |= static_cast<std::uint8_t>(1 << plane);
            }
            at(x, y) = mode == PutMode::Or ? static_cast<std::uint8_t>(at(x, y) | value) : value;
        }
    }
    changed();
}

std::array<std::uint8_t, GraphicsAdapter::kBytesPerRow> GraphicsAdapter::readRowColourZero(int row) const {
    std::array<std::uint8_t, kBytesPerRow> bits{};
    if (row < 0 || row >= kMemoryRows) return bits;
    for (int x = 0; x < kWidth; ++x)
        if (pixel(x, row) == 0) bits[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return bits;
}

void GraphicsAdapter::writeRowAllPlanes(int row, std::span<const std::uint8_t, kBytesPerRow> bytes) {
    if (row < 0 || row >= kMemoryRows) return;
    for (int x = 0; x < kWidth; ++x)
        at(x, row) = (bytes[static_cast<std::size_t>(x / 8)] & (0x80 >> (x % 8))) ? 15 : 0;
    changed();
}

void GraphicsAdapter::setUpperGlyphs(const std::uint8_t* table) {
    upperGlyphs_ = table != nullptr ? table : kGlyphs8x8.data() + 128 * 8;
}

}  // namespace varnel::platform
