// Texts of a graphics screen placed on terminal cells: each one whole, apart
// from the others, near its place, the listings still reading as tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics_adapter.h"
#include "platform/terminal_text_layout.h"

namespace varnel::platform {
namespace {

// A terminal size in cells, used as the test parameter.
struct Grid {
    int columns;
    int rows;
};

// Names the parameter in gtest output as "80x25".
void PrintTo(const Grid& grid, std::ostream* out) { *out << grid.columns << "x" << grid.rows; }

// Encodes the laid-out UTF-32 text as UTF-8, so it compares with string literals.
std::string utf8(const std::u32string& text) {
    std::string out;
    for (char32_t ch : text) appendUtf8(out, ch);
    return out;
}

// A passive result screen of order 5 as designer draws its texts: the large
// centred title, the impedances, the listing in two columns 12 pixels apart,
// the band edges beside it and the closing prompt on the status line.
GraphicsAdapter resultScreen() {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    graphics.setTextStyle(2);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    graphics.outTextXY(312, 18, " Tchebychev  5th order low-pass");
    graphics.setTextStyle(1);
    graphics.outTextXY(140, 55, "Rin = 50.000");
    graphics.setTextJustify(HorizontalJustify::Right, VerticalJustify::Centre);
    graphics.outTextXY(540, 55, "Rout = 50.000");
    graphics.setTextJustify(HorizontalJustify::Left, VerticalJustify::Centre);
    graphics.outTextXY(280, 130, "L1");
    graphics.outTextXY(330, 130, "L3");
    const std::vector<std::string> values = {"L1 =  16.989 mH", "C2 =   6.361 " + toPc("µF"), "L3 =  28.011 mH",
                                             "C4 =   6.361 " + toPc("µF"), "L5 =  16.989 mH"};
    // Even entries go to x 30 and odd ones to x 250, one row of 12 pixels per pair: L1 and C2 at y
    // 260, L3 and C4 at 272, L5 at 284.
    for (std::size_t i = 0; i < values.size(); ++i)
        graphics.outTextXY(i % 2 == 0 ? 30 : 250, 260 + 12 * static_cast<int>(i / 2), values[i]);
    graphics.outTextXY(450, 270, "f1 =   1.000 kHz");
    graphics.outTextXY(450, 286, "f2 =   2.000 kHz");
    graphics.setColor(14);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    // The prompt is centred 7 pixels above the bottom edge, in colour 14.
    graphics.outTextXY(320, graphics.getMaxY() - 7, "Save on disk / Change requirements / Quit");
    return graphics;
}

// Throwing names the missing text and fails the test, rather than returning a reference to
// nothing.
const GridText& find(const std::vector<GridText>& texts, const std::string& text) {
    for (const auto& placed : texts)
        if (utf8(placed.text) == text) return placed;
    throw std::runtime_error("not placed: " + text);
}

class ResultScreenLayout : public ::testing::TestWithParam<Grid> {};

// Checks that each text keeps the order and colour it was drawn in and fits inside the grid. Two
// texts on the same row must leave at least one free cell between them, because the comparison is
// strict.
TEST_P(ResultScreenLayout, EveryTextIsPlacedWholeInsideTheGridAndApartFromTheOthers) {
    const auto graphics = resultScreen();
    const Grid grid = GetParam();
    const auto texts = layOutTexts(graphics.texts(), graphics.height(), grid.columns, grid.rows);
    ASSERT_EQ(texts.size(), graphics.texts().size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(utf8(texts[i].text), fromPc(graphics.texts()[i].text)) << "in the order drawn";
        EXPECT_EQ(texts[i].color, graphics.texts()[i].color);
        EXPECT_GE(texts[i].row, 0);
        EXPECT_LT(texts[i].row, grid.rows);
        EXPECT_GE(texts[i].column, 0);
        EXPECT_LE(texts[i].column + static_cast<int>(texts[i].text.size()), grid.columns);
        for (std::size_t j = 0; j < i; ++j) {
            if (texts[i].row != texts[j].row) continue;
            const bool apart = texts[i].column > texts[j].column + static_cast<int>(texts[j].text.size()) ||
                               texts[j].column > texts[i].column + static_cast<int>(texts[i].text.size());
            EXPECT_TRUE(apart) << utf8(texts[i].text) << " touches " << utf8(texts[j].text);
        }
    }
}

// The listing must keep its two columns and three rows, and texts that share a row on screen must
// share a terminal row.
TEST_P(ResultScreenLayout, TheListingKeepsItsRowsAndColumns) {
    const auto graphics = resultScreen();
    const Grid grid = GetParam();
    const auto texts = layOutTexts(graphics.texts(), graphics.height(), grid.columns, grid.rows);
    const auto& l1 = find(texts, "L1 =  16.989 mH");
    const auto& c2 = find(texts, "C2 =   6.361 µF");
    const auto& l3 = find(texts, "L3 =  28.011 mH");
    const auto& c4 = find(texts, "C4 =   6.361 µF");
    const auto& l5 = find(texts, "L5 =  16.989 mH");
    EXPECT_EQ(c2.row, l1.row);
    EXPECT_EQ(c4.row, l3.row);
    EXPECT_GT(l3.row, l1.row);
    EXPECT_GT(l5.row, l3.row);
    EXPECT_EQ(l3.column, l1.column);
    EXPECT_EQ(l5.column, l1.column);
    EXPECT_EQ(c4.column, c2.column);
    // Left-aligned texts start where they started on the screen.
    EXPECT_EQ(l1.column, (30 * grid.columns + 320) / 640);
    EXPECT_GT(find(texts, "f2 =   2.000 kHz").row, find(texts, "f1 =   1.000 kHz").row);
    // The status line stays at the foot, the title at the top.
    EXPECT_EQ(find(texts, "Save on disk / Change requirements / Quit").row, grid.rows - 1);
    // 18 * rows / 480 gives row 0 at 25 rows and row 1 at 30 or 50 rows.
    EXPECT_EQ(find(texts, " Tchebychev  5th order low-pass").row, 18 * grid.rows / 480);
}

// Three grid sizes; the name function turns {80, 25} into "80x25".
INSTANTIATE_TEST_SUITE_P(Terminals, ResultScreenLayout, ::testing::Values(Grid{80, 25}, Grid{160, 50}, Grid{100, 30}),
                         [](const auto& info) {
                             return std::to_string(info.param.columns) + "x" + std::to_string(info.param.rows);
                         });

// On a 160 x 48 grid over a 480-pixel height, the centre anchor at x 320 maps to column 80.
TEST(TextLayout, JustifiedTextsKeepTheirAnchor) {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    graphics.outTextXY(320, 100, "centre");
    graphics.setTextJustify(HorizontalJustify::Right, VerticalJustify::Bottom);
    graphics.outTextXY(640, 200, "right");
    const auto texts = layOutTexts(graphics.texts(), 480, 160, 48);
    // "centre" has 6 letters, so it starts 3 cells left of column 80, at column 77. Its row is 100
    // * 48 / 480 = 10.
    EXPECT_EQ(texts[0].column, 80 - 3);
    EXPECT_EQ(texts[0].row, 10);
    // A right anchor at x 640 makes the 5 letters of "right" end at the grid's edge, 160. The
    // bottom anchor at y 200 (row 20) puts the text on the row above it, 19.
    EXPECT_EQ(texts[1].column, 160 - 5);
    EXPECT_EQ(texts[1].row, 19);
}

// Four texts only 8 pixels apart sit near the bottom. They cannot each get their own row where
// they fall, so they stack upward and occupy rows 21 to 24 in the order they were drawn.
TEST(TextLayout, TextsCrowdedAtTheFootMoveUpInTheirOrder) {
    GraphicsAdapter graphics(AdapterKind::Ega);
    graphics.initGraph(kEgaDriver, 1);
    for (int y : {318, 326, 334, 342}) graphics.outTextXY(8, y, "line " + std::to_string(y));
    const auto texts = layOutTexts(graphics.texts(), graphics.height(), 80, 25);
    ASSERT_EQ(texts.size(), 4u);
    for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i].row, 21 + static_cast<int>(i));
}

// The all-blank text is dropped, and the text at y 376 lies below this screen's height, so only
// "seen" remains, on row 0.
TEST(TextLayout, BlankTextsAndTextsBelowTheScreenShowNothing) {
    GraphicsAdapter graphics(AdapterKind::Ega);
    graphics.initGraph(kEgaDriver, 1);
    graphics.setViewPort(0, 0, graphics.getMaxX(), graphics.getMaxY(), false);
    graphics.outTextXY(0, 0, "   ");
    graphics.outTextXY(0, 0, "seen");
    graphics.outTextXY(30, 376, "L10 =   1.000 mH");
    const auto texts = layOutTexts(graphics.texts(), graphics.height(), 80, 25);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(utf8(texts[0].text), "seen");
    EXPECT_EQ(texts[0].row, 0);
}

}  // namespace
}  // namespace varnel::platform
