#include <algorithm>
#include <cmath>

#include "tools/escp2png/escp_interpreter.h"

namespace varnel::tools {

namespace {

// A needle of a 9-needle head leaves a round dot about 0.4 mm across, a little
// more than the 1/72 inch between two needles, so that the dots of a stroke join.
constexpr double kNeedleDotInches = 1.0 / 64;
// A page beyond this many pixels (32 MB of ink) is refused rather than drawn.
constexpr std::int64_t kLargestPagePixels = std::int64_t{1} << 28;
constexpr int kNeedles = 8;
constexpr int kUnitsPerLineStep = kLayoutUnitsPerInch / 72;

struct Offset {
    int dx = 0;
    int dy = 0;
};

// The pixels of one dot within its square, the square `size` pixels wide.
std::vector<Offset> dotShape(double diameter, int size) {
    const double centre = size / 2.0;
    const double radius = diameter / 2.0;
    std::vector<Offset> shape;
    for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
            const double x = dx + 0.5 - centre;
            const double y = dy + 0.5 - centre;
            if (x * x + y * y <= radius * radius) shape.push_back({dx, dy});
        }
    }
    if (shape.empty()) shape.push_back({0, 0});
    return shape;
}

std::int64_t toPixels(std::int64_t units, int dotsPerInch) {
    return (units * dotsPerInch + kLayoutUnitsPerInch / 2) / kLayoutUnitsPerInch;
}

std::int64_t needleTop(const DotColumn& column, int needle) { return column.top + needle * kUnitsPerLineStep; }

}  // namespace

PrintedPage drawPage(const DotLayout& layout, int dotsPerInch) {
    PrintedPage page;
    page.notes = layout.notes;
    page.error = layout.error;
    page.dotsPerInch = dotsPerInch;
    if (!layout.ok()) return page;

    const double diameter = kNeedleDotInches * dotsPerInch;
    const int size = std::max(1, static_cast<int>(std::ceil(diameter)));
    std::int64_t width = 0;
    std::int64_t height = toPixels(layout.paperFed, dotsPerInch);
    for (const auto& column : layout.columns) {
        width = std::max(width, toPixels(column.left, dotsPerInch) + size);
        height = std::max(height, toPixels(needleTop(column, kNeedles - 1), dotsPerInch) + size);
    }
    if (width * height > kLargestPagePixels) {
        page.error = "the page would be " + std::to_string(width) + " by " + std::to_string(height) +
                     " pixels at " + std::to_string(dotsPerInch) + " dots per inch, too large to draw";
        return page;
    }
    if (width == 0) return page;

    page.image = InkImage(static_cast<int>(width), static_cast<int>(height));
    const auto shape = dotShape(diameter, size);
    for (const auto& column : layout.columns) {
        const auto left = static_cast<int>(toPixels(column.left, dotsPerInch));
        for (int needle = 0; needle < kNeedles; ++needle) {
            if ((column.needles & (0x80 >> needle)) == 0) continue;
            const auto top = static_cast<int>(toPixels(needleTop(column, needle), dotsPerInch));
            for (const auto& offset : shape) page.image.set(left + offset.dx, top + offset.dy, true);
        }
    }
    return page;
}

}  // namespace varnel::tools
