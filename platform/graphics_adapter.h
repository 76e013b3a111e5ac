#pragma once
// The substitute graphics adapter: a 640-pixel-wide frame of 4-bit colour
// numbers with the drawing operations the result screens use.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace varnel::platform {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// A text drawn with OutTextXY, kept for recordings and the script front-end.
struct DrawnText {
    int x = 0;
    int y = 0;
    std::string text;  // PC codes
    int color = 15;
    int size = 1;
    int horizontalJustify = 0;  // 0 left, 1 centre, 2 right
    int verticalJustify = 2;    // 0 bottom, 1 centre, 2 top
};

class GraphicsAdapter {
public:
    static constexpr int kWidth = 640;

    bool active() const { return active_; }
    int driver() const { return driver_; }
    int mode() const { return mode_; }
    int width() const { return kWidth; }
    int height() const { return height_; }
    std::uint8_t pixel(int x, int y) const { return frame_[static_cast<std::size_t>(y) * kWidth + x]; }
    // The colour each colour number shows as (entry 0 shows the background colour).
    std::array<Rgb, 16> shownPalette() const;
    const std::vector<DrawnText>& texts() const { return texts_; }
    std::uint64_t revision() const { return revision_; }

private:
    bool active_ = false;
    int driver_ = 9;
    int mode_ = 2;
    int height_ = 480;
    int backgroundColor_ = 0;
    std::vector<std::uint8_t> frame_ = std::vector<std::uint8_t>(kWidth * 480, 0);
    std::vector<DrawnText> texts_;
    std::uint64_t revision_ = 0;
};

}  // namespace varnel::platform
