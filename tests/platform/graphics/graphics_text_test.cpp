/*
 * Checks how the graphics adapter draws text with its 8x8 font on a 640x480 VGA screen. It covers
 * glyph shapes, the replaceable table for codes 128 to 255, scaling by setTextStyle, all nine
 * justifications and the record kept for each drawn text. frameArt renders a rectangle of pixels
 * as rows of '#' and '.', and setPixels lists the set pixels; both take inclusive corners. Each
 * test starts from a fresh vgaScreen, so colour and justification begin as initGraph leaves them.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/graphics_adapter.h"
#include "platform/pc_font.h"
#include "tests/platform/graphics/frame_art.h"

namespace varnel::platform {
namespace {

using testing::frameArt;
using testing::setPixels;

// Mode 2 of the VGA driver is the 640x480 mode the snapshot JSON reports.
GraphicsAdapter vgaScreen() {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    return graphics;
}

TEST(GraphicsText, CodeSixtyFiveDrawsTheIbmLetterA) {
    auto graphics = vgaScreen();
    graphics.outTextXY(100, 50, "A");
    // With the starting left/top justification, the point is the cell's top-left corner; 100..107
    // by 50..57 is exactly one 8x8 cell, whose last row and two right columns are blank.
    EXPECT_EQ(frameArt(graphics, 100, 50, 107, 57), (std::vector<std::string>{
                                                        "..##....",
                                                        ".####...",
                                                        "##..##..",
                                                        "##..##..",
                                                        "######..",
                                                        "##..##..",
                                                        "##..##..",
                                                        "........",
                                                    }));
}

TEST(GraphicsText, CodesAboveOneTwentySevenComeFromTheStandardSetUntilATableIsSet) {
    auto graphics = vgaScreen();
    graphics.outTextXY(0, 0, "\xEA");  // Ω
    EXPECT_EQ(frameArt(graphics, 0, 0, 7, 7), (std::vector<std::string>{
                                                  "..###...",
                                                  ".##.##..",
                                                  "##...##.",
                                                  "##...##.",
                                                  "##...##.",
                                                  ".##.##..",
                                                  "###.###.",
                                                  "........",
                                              }));
    // The table holds 128 codes of 8 rows each, 1024 bytes in all, so table[0] is the top row of
    // code 128; every other byte is zero.
    std::array<std::uint8_t, 1024> table{};
    table[0] = 0xFF;  // code 128: one line at the top
    graphics.setUpperGlyphs(table.data());
    graphics.outTextXY(20, 0, "\x80");
    // 0xFF in that row sets all 8 pixels of the cell and nothing else.
    EXPECT_EQ(setPixels(graphics, 20, 0, 27, 7).size(), 8u);
    // nullptr restores the standard font's own upper half, starting at byte 128 * 8 of kGlyphs8x8.
    graphics.setUpperGlyphs(nullptr);
    EXPECT_EQ(graphics.upperGlyphs(), kGlyphs8x8.data() + 128 * 8);
}

TEST(GraphicsText, SizeTwoDrawsEveryFontPixelAsTwoByTwo) {
    auto graphics = vgaScreen();
    graphics.setTextStyle(2);
    graphics.outTextXY(10, 10, "A");
    // Size 2 turns the 8x8 glyph into 16x16 pixels, so the frame 10..25 spans it exactly.
    const auto doubled = frameArt(graphics, 10, 10, 25, 25);
    for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = kGlyphs8x8['A' * 8 + row];
        for (int column = 0; column < 8; ++column) {
            // The font's most significant bit is the leftmost pixel.
            const char expected = (bits & (0x80 >> column)) ? '#' : '.';
            // d covers the four pixels of one 2x2 block: d / 2 picks the row and d % 2 the column.
            for (int d = 0; d < 4; ++d)
                EXPECT_EQ(doubled[2 * row + d / 2][2 * column + d % 2], expected) << row << "," << column;
        }
    }
}

// Three full blocks make a 24x8 box, so Centre moves it left by 12 and Right by 24; vertical
// Centre moves it up by 4 and Bottom by 8.
struct JustifyCase {
    HorizontalJustify horizontal;
    VerticalJustify vertical;
    int left, top;  // of a three-character text at (100, 100)
};

class Justification : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(Justification, PlacesTheTextBoxAroundThePoint) {
    auto graphics = vgaScreen();
    const auto& c = GetParam();
    graphics.setTextJustify(c.horizontal, c.vertical);
    graphics.outTextXY(100, 100, "\xDB\xDB\xDB");  // full blocks
    const auto pixels = setPixels(graphics, 0, 0, 639, 479);
    // 24 x 8 set pixels means the blocks fill their cells completely and nothing else was drawn.
    ASSERT_EQ(pixels.size(), 24u * 8u);
    // The first and last listed pixels are the box's opposite corners.
    EXPECT_EQ(pixels.front(), std::make_pair(c.left, c.top));
    EXPECT_EQ(pixels.back(), std::make_pair(c.left + 23, c.top + 7));
}

// With Bottom the box ends on row 99, one above the point, and with Right it ends on column 99.
INSTANTIATE_TEST_SUITE_P(
    AllNine, Justification,
    ::testing::Values(JustifyCase{HorizontalJustify::Left, VerticalJustify::Top, 100, 100},
                      JustifyCase{HorizontalJustify::Left, VerticalJustify::Centre, 100, 96},
                      JustifyCase{HorizontalJustify::Left, VerticalJustify::Bottom, 100, 92},
                      JustifyCase{HorizontalJustify::Centre, VerticalJustify::Top, 88, 100},
                      JustifyCase{HorizontalJustify::Centre, VerticalJustify::Centre, 88, 96},
                      JustifyCase{HorizontalJustify::Centre, VerticalJustify::Bottom, 88, 92},
                      JustifyCase{HorizontalJustify::Right, VerticalJustify::Top, 76, 100},
                      JustifyCase{HorizontalJustify::Right, VerticalJustify::Centre, 76, 96},
                      JustifyCase{HorizontalJustify::Right, VerticalJustify::Bottom, 76, 92}));

TEST(GraphicsText, CentredLargeTitleSpansItsSixteenPixelCells) {
    auto graphics = vgaScreen();
    graphics.setTextStyle(2);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    // 34 size-2 cells are 544 pixels wide, so centring on 312 gives columns 40 to 583; the 16 rows
    // centred on 18 run from 10 to 25.
    graphics.outTextXY(312, 18, std::string(34, '\xDB'));
    // No setColor was called, so 15 is the colour a fresh screen draws in.
    EXPECT_EQ(graphics.pixel(40, 10), 15);
    EXPECT_EQ(graphics.pixel(583, 25), 15);
    EXPECT_EQ(graphics.pixel(39, 18), 0);
    EXPECT_EQ(graphics.pixel(584, 18), 0);
    // These two checks sit on the centre column, just above and just below the 16 rows.
    EXPECT_EQ(graphics.pixel(312, 9), 0);
    EXPECT_EQ(graphics.pixel(312, 26), 0);
}

TEST(GraphicsText, EveryTextIsRecordedWithItsSettings) {
    auto graphics = vgaScreen();
    graphics.setColor(4);
    graphics.setTextStyle(2);
    graphics.setTextJustify(HorizontalJustify::Right, VerticalJustify::Centre);
    graphics.outTextXY(540, 55, "Rout");
    ASSERT_EQ(graphics.texts().size(), 1u);
    const DrawnText& text = graphics.texts()[0];
    EXPECT_EQ(text.x, 540);
    EXPECT_EQ(text.y, 55);
    EXPECT_EQ(text.text, "Rout");
    EXPECT_EQ(text.color, 4);
    EXPECT_EQ(text.size, 2);
    // Right is recorded as 2 and Centre as 1.
    EXPECT_EQ(text.horizontalJustify, 2);
    EXPECT_EQ(text.verticalJustify, 1);
}

}  // namespace
}  // namespace varnel::platform
