#pragma once
// Pictures of a screen region as rows of text, for comparing drawings with
// readable expected pictures: '.' for colour 0, '#' for any other colour.

#include <string>
#include <vector>

#include "platform/graphics_adapter.h"

namespace varnel::testing {

inline std::vector<std::string> frameArt(const platform::GraphicsAdapter& graphics, int left, int top, int right,
                                         int bottom) {
    std::vector<std::string> rows;
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x) row += graphics.pixel(x, y) == 0 ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}

// The pixels set in the region, as (x, y) pairs.
inline std::vector<std::pair<int, int>> setPixels(const platform::GraphicsAdapter& graphics, int left, int top,
                                                  int right, int bottom) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (graphics.pixel(x, y) != 0) pixels.emplace_back(x, y);
    return pixels;
}

inline int countSet(const platform::GraphicsAdapter& graphics) {
    return static_cast<int>(setPixels(graphics, 0, 0, graphics.width() - 1, platform::GraphicsAdapter::kMemoryRows - 1).size());
}

}  // namespace varnel::testing
