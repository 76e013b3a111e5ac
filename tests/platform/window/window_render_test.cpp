// The text and graphics screens drawn into the window's frame.

#include "platform/window_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics_adapter.h"
#include "platform/pc_font.h"
#include "platform/text_console.h"

namespace varnel::platform {
namespace {

constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kYellow = 0xFFFF55;

class WindowFrame : public ::testing::Test {
protected:
    FramePixels frame() { return FramePixels(pixels_.data(), pixels_.size()); }
    std::uint32_t at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * kFrameWidth + x]; }
    // The frame's pixel of line `line`, bit `bit` of a text cell.
    std::uint32_t cellPixel(int column, int row, int line, int bit) const {
        return at((column - 1) * 8 + bit, kTextAreaTop + (row - 1) * 16 + line);
    }
    std::vector<std::uint32_t> pixels_ = std::vector<std::uint32_t>(kFrameWidth * kFrameHeight, 0x123456);
};

TEST_F(WindowFrame, TextCellShowsThe8x16GlyphInItsColours) {
    TextConsole console;
    console.putCell(5, 3, Cell{'A', 0x1E});
    console.gotoXY(1, 25);
    renderTextScreen(console, BlinkPhase{false, true}, frame());
    int foregroundPixels = 0;
    for (int line = 0; line < 16; ++line) {
        const std::uint8_t bits = kGlyphs8x16['A' * 16 + line];
        for (int bit = 0; bit < 8; ++bit) {
            const bool set = (bits & (0x80 >> bit)) != 0;
            foregroundPixels += set;
            ASSERT_EQ(cellPixel(5, 3, line, bit), set ? kYellow : kBlue) << "line " << line << " bit " << bit;
        }
    }
    EXPECT_GT(foregroundPixels, 10);
    // Other cells keep the console's light grey on black.
    EXPECT_EQ(cellPixel(6, 3, 0, 0), 0x000000u);
}

TEST_F(WindowFrame, TextScreenFills640x400InTheMiddleWithBlackAboveAndBelow) {
    TextConsole console;
    console.textBackground(3);
    console.clearScreen();
    renderTextScreen(console, BlinkPhase{false, true}, frame());
    EXPECT_EQ(kTextAreaTop, 40);
    for (int x : {0, 320, 639}) {
        EXPECT_EQ(at(x, kTextAreaTop - 1), 0x000000u);
        EXPECT_EQ(at(x, kTextAreaTop), 0x00AAAAu);
        EXPECT_EQ(at(x, kTextAreaTop + 399), 0x00AAAAu);
        EXPECT_EQ(at(x, kTextAreaTop + 400), 0x000000u);
    }
}

TEST_F(WindowFrame, CursorIsAnUnderlineInTheCellsForegroundWhileShown) {
    TextConsole console;
    console.putCell(7, 4, Cell{' ', 0x1E});
    console.gotoXY(7, 4);
    for (bool shown : {true, false}) {
        renderTextScreen(console, BlinkPhase{shown, true}, frame());
        for (int line = 0; line < 16; ++line) {
            const bool underline = shown && (line == 13 || line == 14);
            for (int bit = 0; bit < 8; ++bit)
                ASSERT_EQ(cellPixel(7, 4, line, bit), underline ? kYellow : kBlue) << shown << " line " << line;
        }
    }
}

TEST_F(WindowFrame, BlinkingCharacterDisappearsInItsOffPhase) {
    TextConsole console;
    console.putCell(1, 1, Cell{'#', 0x9E});
    console.gotoXY(80, 25);
    renderTextScreen(console, BlinkPhase{false, false}, frame());
    for (int line = 0; line < 16; ++line)
        for (int bit = 0; bit < 8; ++bit) ASSERT_EQ(cellPixel(1, 1, line, bit), kBlue);
    renderTextScreen(console, BlinkPhase{false, true}, frame());
    EXPECT_EQ(cellPixel(1, 1, 5, 2), kYellow);
}

TEST(WindowBlink, PhasesFollowTheVgaFrameCounter) {
    EXPECT_EQ(blinkPhaseAt(0), (BlinkPhase{true, true}));
    EXPECT_EQ(blinkPhaseAt(114), (BlinkPhase{true, true}));    // frame 7
    EXPECT_EQ(blinkPhaseAt(115), (BlinkPhase{false, true}));   // frame 8
    EXPECT_EQ(blinkPhaseAt(229), (BlinkPhase{true, false}));   // frame 16
    EXPECT_EQ(blinkPhaseAt(343), (BlinkPhase{false, false}));  // frame 24
    EXPECT_EQ(blinkPhaseAt(458), (BlinkPhase{true, true}));    // frame 32
}

TEST(WindowBlink, TimeToNextBlinkEndsExactlyWhereThePhaseChanges) {
    for (std::uint64_t ms = 0; ms < 3000; ++ms) {
        const std::uint32_t wait = millisecondsToNextBlink(ms);
        ASSERT_GE(wait, 1u);
        ASSERT_EQ(blinkPhaseAt(ms + wait - 1), blinkPhaseAt(ms)) << ms;
        ASSERT_NE(blinkPhaseAt(ms + wait).cursorShown, blinkPhaseAt(ms).cursorShown) << ms;
    }
}

TEST(WindowColours, TextPaletteIsTheStandardVgaOne) {
    EXPECT_EQ(textColourRgb(0), 0x000000u);
    EXPECT_EQ(textColourRgb(3), 0x00AAAAu);
    EXPECT_EQ(textColourRgb(6), 0xAA5500u);
    EXPECT_EQ(textColourRgb(7), 0xAAAAAAu);
    EXPECT_EQ(textColourRgb(10), 0x55FF55u);
    EXPECT_EQ(textColourRgb(15), 0xFFFFFFu);
}

std::uint32_t rgbOf(const Rgb& colour) {
    return static_cast<std::uint32_t>(colour.r) << 16 | static_cast<std::uint32_t>(colour.g) << 8 | colour.b;
}

TEST_F(WindowFrame, VgaGraphicsScreenFillsTheFramePixelForPixelInItsShownColours) {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    graphics.setBkColor(7);
    graphics.setColor(4);
    graphics.line(0, 0, 639, 479);
    graphics.setColor(14);
    graphics.circle(320, 240, 100);
    renderGraphicsScreen(graphics, frame());
    const auto palette = graphics.shownPalette();
    for (int y = 0; y < kFrameHeight; ++y)
        for (int x = 0; x < kFrameWidth; ++x)
            ASSERT_EQ(at(x, y), rgbOf(palette[graphics.pixel(x, y)])) << x << "," << y;
    EXPECT_EQ(at(0, 0), 0xAA0000u);
    EXPECT_EQ(at(1, 0), 0xAAAAAAu);
}

TEST_F(WindowFrame, EgaGraphicsScreenIsStretchedTo480RowsKeepingEveryRow) {
    GraphicsAdapter graphics(AdapterKind::Ega);
    graphics.initGraph(kEgaDriver, 1);
    ASSERT_EQ(graphics.height(), 350);
    // A different colour on every row shows where each source row lands.
    for (int y = 0; y < 350; ++y) {
        graphics.setColor(1 + y % 15);
        graphics.line(0, y, 639, y);
    }
    renderGraphicsScreen(graphics, frame());
    const auto palette = graphics.shownPalette();
    std::vector<int> framesOfRow(350, 0);
    for (int y = 0; y < kFrameHeight; ++y) {
        const int source = y * 350 / 480;
        ++framesOfRow[source];
        ASSERT_EQ(at(17, y), rgbOf(palette[1 + source % 15])) << y;
        ASSERT_EQ(at(639, y), at(0, y));
    }
    for (int count : framesOfRow) ASSERT_TRUE(count == 1 || count == 2);
    EXPECT_EQ(at(0, 479), rgbOf(palette[1 + 349 % 15]));
}

}  // namespace
}  // namespace varnel::platform
