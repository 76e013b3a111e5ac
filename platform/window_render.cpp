#include "platform/window_render.h"

#include <algorithm>
#include <array>

#include "platform/graphics_adapter.h"
#include "platform/pc_font.h"
#include "platform/text_console.h"

namespace varnel::platform {
namespace {

constexpr std::uint64_t kVgaFramesPerSecond = 70;
constexpr std::uint64_t kCursorFrames = 8;
constexpr std::uint64_t kBlinkFrames = 16;
constexpr int kGlyphHeight = 16;
constexpr int kGlyphWidth = 8;
// The BIOS sets the cursor to these scan lines of the 16-line cell.
constexpr int kCursorFirstLine = 13;
constexpr int kCursorLastLine = 14;

constexpr std::array<std::uint32_t, 16> kTextPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

std::uint64_t vgaFrame(std::uint64_t milliseconds) { return milliseconds * kVgaFramesPerSecond / 1000; }

void setPixel(FramePixels frame, int x, int y, std::uint32_t rgb) {
    frame[static_cast<std::size_t>(y) * kFrameWidth + x] = rgb;
}

void drawCell(const Cell& cell, int column, int row, BlinkPhase phase, FramePixels frame) {
    const std::uint32_t background = kTextPalette[(cell.attribute >> 4) & 7];
    const bool hidden = (cell.attribute & 0x80) != 0 && !phase.blinkingShown;
    const std::uint32_t foreground = hidden ? background : kTextPalette[cell.attribute & 15];
    const int left = (column - 1) * kGlyphWidth;
    const int top = kTextAreaTop + (row - 1) * kGlyphHeight;
    for (int line = 0; line < kGlyphHeight; ++line) {
        const std::uint8_t bits = kGlyphs8x16[static_cast<std::size_t>(cell.character) * kGlyphHeight + line];
        for (int bit = 0; bit < kGlyphWidth; ++bit)
            setPixel(frame, left + bit, top + line, (bits & (0x80 >> bit)) ? foreground : background);
    }
}

void drawCursor(const TextConsole& console, FramePixels frame) {
    const std::uint32_t colour = kTextPalette[console.cell(console.column(), console.row()).attribute & 15];
    const int left = (console.column() - 1) * kGlyphWidth;
    const int top = kTextAreaTop + (console.row() - 1) * kGlyphHeight;
    for (int line = kCursorFirstLine; line <= kCursorLastLine; ++line)
        for (int bit = 0; bit < kGlyphWidth; ++bit) setPixel(frame, left + bit, top + line, colour);
}

}  // namespace

BlinkPhase blinkPhaseAt(std::uint64_t milliseconds) {
    const std::uint64_t frame = vgaFrame(milliseconds);
    return {(frame / kCursorFrames) % 2 == 0, (frame / kBlinkFrames) % 2 == 0};
}

std::uint32_t millisecondsToNextBlink(std::uint64_t milliseconds) {
    const std::uint64_t nextChangeFrame = (vgaFrame(milliseconds) / kCursorFrames + 1) * kCursorFrames;
    const std::uint64_t nextChangeMs = (nextChangeFrame * 1000 + kVgaFramesPerSecond - 1) / kVgaFramesPerSecond;
    return static_cast<std::uint32_t>(std::max<std::uint64_t>(1, nextChangeMs - milliseconds));
}

std::uint32_t textColourRgb(int colour) { return kTextPalette[colour & 15]; }

void renderTextScreen(const TextConsole& console, BlinkPhase phase, FramePixels frame) {
    std::fill(frame.begin(), frame.end(), 0);
    for (int row = 1; row <= TextConsole::kRows; ++row)
        for (int column = 1; column <= TextConsole::kColumns; ++column)
            drawCell(console.cell(column, row), column, row, phase, frame);
    if (phase.cursorShown) drawCursor(console, frame);
}

void renderGraphicsScreen(const GraphicsAdapter& graphics, FramePixels frame) {
    const auto palette = graphics.shownPalette();
    std::array<std::uint32_t, 16> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<std::uint32_t>(palette[i].r) << 16 | static_cast<std::uint32_t>(palette[i].g) << 8 |
                 palette[i].b;
    const int rows = graphics.height();
    for (int y = 0; y < kFrameHeight; ++y) {
        const int sourceRow = y * rows / kFrameHeight;
        if (y > 0 && sourceRow == (y - 1) * rows / kFrameHeight) {
            std::copy_n(&frame[static_cast<std::size_t>(y - 1) * kFrameWidth], kFrameWidth,
                        &frame[static_cast<std::size_t>(y) * kFrameWidth]);
            continue;
        }
        for (int x = 0; x < kFrameWidth; ++x) setPixel(frame, x, y, rgb[graphics.pixel(x, sourceRow)]);
    }
}

}  // namespace varnel::platform
