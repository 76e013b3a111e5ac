// Lines, arcs and circles on the substitute adapter, one pixel wide or, in
// the thick line style, three pixels wide.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/graphics_adapter.h"

namespace varnel::platform {
namespace {

// The points of a circle of the radius around (0, 0), by the midpoint rule.
std::vector<std::pair<int, int>> circlePoints(int radius) {
    std::vector<std::pair<int, int>> points;
    if (radius <= 0) {
        points.emplace_back(0, 0);
        return points;
    }
    int x = radius, y = 0, error = 1 - radius;
    while (x >= y) {
        for (auto [a, b] : {std::pair{x, y}, std::pair{y, x}}) {
            points.emplace_back(a, b);
            points.emplace_back(-a, b);
            points.emplace_back(a, -b);
            points.emplace_back(-a, -b);
        }
        ++y;
        if (error < 0) {
            error += 2 * y + 1;
        } else {
            --x;
            error += 2 * (y - x) + 1;
        }
    }
    return points;
}

// Whether a point's direction (screen offsets, y down) lies on the arc from
// `start` to `end` degrees, counter-clockwise with y up.
bool onArc(int dx, int dy, double start, double end) {
    if (dx == 0 && dy == 0) return true;
    double angle = std::atan2(-static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / std::numbers::pi;
    if (angle < 0) angle += 360.0;
    constexpr double kTolerance = 1e-9;
    return (angle >= start - kTolerance && angle <= end + kTolerance) ||
           (angle + 360.0 >= start - kTolerance && angle + 360.0 <= end + kTolerance);
}

}  // namespace

void GraphicsAdapter::plotThin(int x, int y, const ClipBox& box) {
    if (x < box.left || x > box.right || y < box.top || y > box.bottom) return;
    if (!inMemory(x, y)) return;
    at(x, y) = static_cast<std::uint8_t>(color_);
    usedRows_ = std::max(usedRows_, y + 1);
}

void GraphicsAdapter::drawLine(int x1, int y1, int x2, int y2, const ClipBox& box) {
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        plotThin(x1, y1, box);
        if (x1 == x2 && y1 == y2) return;
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += stepX;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += stepY;
        }
    }
}

void GraphicsAdapter::line(int x1, int y1, int x2, int y2) {
    const ClipBox box = clipBox();
    x1 += viewPort_.left, x2 += viewPort_.left, y1 += viewPort_.top, y2 += viewPort_.top;
    if (lineWidth_ == LineWidth::Thick) {
        // A thick line is widened across its main direction.
        const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
        for (int offset = -1; offset <= 1; ++offset) {
            if (steep)
                drawLine(x1 + offset, y1, x2 + offset, y2, box);
            else
                drawLine(x1, y1 + offset, x2, y2 + offset, box);
        }
    } else {
        drawLine(x1, y1, x2, y2, box);
    }
    changed();
}

void GraphicsAdapter::drawArc(int x, int y, int startDegrees, int endDegrees, int radius, const ClipBox& box) {
    double start = std::fmod(static_cast<double>(startDegrees), 360.0);
    if (start < 0) start += 360.0;
    double sweep = std::fmod(static_cast<double>(endDegrees - startDegrees), 360.0);
    if (sweep < 0) sweep += 360.0;
    if (sweep == 0 && endDegrees != startDegrees) sweep = 360.0;
    if (lineWidth_ == LineWidth::Thick) {
        // The thick curve is the ring of pixels within 1.5 of the radius.
        for (int dy = -radius - 2; dy <= radius + 2; ++dy)
            for (int dx = -radius - 2; dx <= radius + 2; ++dx)
                if (std::abs(std::hypot(dx, dy) - radius) <= 1.5 && onArc(dx, dy, start, start + sweep))
                    plotThin(x + dx, y + dy, box);
        return;
    }
    for (auto [dx, dy] : circlePoints(radius))
        if (onArc(dx, dy, start, start + sweep)) plotThin(x + dx, y + dy, box);
}

void GraphicsAdapter::arc(int x, int y, int startDegrees, int endDegrees, int radius) {
    drawArc(x + viewPort_.left, y + viewPort_.top, startDegrees, endDegrees, radius, clipBox());
    changed();
}

void GraphicsAdapter::circle(int x, int y, int radius) { arc(x, y, 0, 360, radius); }

}  // namespace varnel::platform
