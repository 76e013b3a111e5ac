// Graphics text in the 8 x 8 font: codes 0..127 from the character generator,
// codes 128..255 from the glyph source in force.

#include "platform/graphics_adapter.h"
#include "platform/pc_font.h"

namespace varnel::platform {

// Each code takes eight consecutive bytes, one per row: code 65 row 3 is byte 523 of kGlyphs8x8,
// while codes 128..255 index upperGlyphs_ from zero the same way.
std::uint8_t GraphicsAdapter::glyphRow(std::uint8_t code, int row) const {
    if (code < 128) return kGlyphs8x8[static_cast<std::size_t>(code) * 8 + static_cast<std::size_t>(row)];
    return upperGlyphs_[static_cast<std::size_t>(code - 128) * 8 + static_cast<std::size_t>(row)];
}

// Bit 7 of a row byte is the leftmost column, and each set bit becomes a textSize_ by textSize_
// square, so size 2 draws 16 x 16 pixels; plotThin clips and ignores the line width.
void GraphicsAdapter::drawGlyph(std::uint8_t code, int left, int top, const ClipBox& box) {
    for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = glyphRow(code, row);
        for (int column = 0; column < 8; ++column) {
            if (!(bits & (0x80 >> column))) continue;
            for (int dy = 0; dy < textSize_; ++dy)
                for (int dx = 0; dx < textSize_; ++dx)
                    plotThin(left + column * textSize_ + dx, top + row * textSize_ + dy, box);
        }
    }
}

void GraphicsAdapter::outTextXY(int x, int y, std::string_view pcText) {
    const int cell = 8 * textSize_;
    const int width = cell * static_cast<int>(pcText.size());
    const int screenX = viewPort_.left + x, screenY = viewPort_.top + y;
    int left = screenX, top = screenY;
    // Justification moves the first cell: five characters at size 1 are 40 wide, so centred text
    // starts 20 left of x, and bottom-justified text starts 8 above y.
    if (horizontal_ == HorizontalJustify::Centre) left -= width / 2;
    if (horizontal_ == HorizontalJustify::Right) left -= width;
    if (vertical_ == VerticalJustify::Centre) top -= cell / 2;
    if (vertical_ == VerticalJustify::Bottom) top -= cell;
    const ClipBox box = clipBox();
    for (std::size_t i = 0; i < pcText.size(); ++i)
        drawGlyph(static_cast<std::uint8_t>(pcText[i]), left + static_cast<int>(i) * cell, top, box);
    // The record keeps the caller's viewport-relative point next to the justified screen corner.
    texts_.push_back({x, y, std::string(pcText), color_, textSize_, static_cast<int>(horizontal_),
                      static_cast<int>(vertical_), left, top});
    textScreenPositions_.push_back({screenX, screenY});
    changed();
}

}  // namespace varnel::platform
