#pragma once
// The PC's character generator: the glyphs of all 256 codes of code page 437,
// one byte a pixel row (bit 7 the leftmost pixel), rows top to bottom. The
// tables are generated from the packaged IBM pixel fonts when building.

#include <array>
#include <cstdint>

namespace varnel::platform {

// The 8 x 8 set of the graphics modes (code c at bytes 8c..8c+7).
extern const std::array<std::uint8_t, 256 * 8> kGlyphs8x8;
// The 8 x 16 set of the VGA text mode (code c at bytes 16c..16c+15).
extern const std::array<std::uint8_t, 256 * 16> kGlyphs8x16;

}  // namespace varnel::platform
