#include "platform/graphics_adapter.h"

namespace varnel::platform {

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

}  // namespace varnel::platform
