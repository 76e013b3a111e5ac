#pragma once
// The PC screen as the window shows it: one frame of 640 x 480 pixels, the
// shape of a VGA monitor. The text screen's 80 x 25 cells of 8 x 16 glyphs
// fill 640 x 400 pixels in its middle; the graphics screen fills the frame,
// its 350 rows on the EGA stretched to the monitor's 4:3 shape.

#include <cstdint>
#include <span>

namespace varnel::platform {

class GraphicsAdapter;
class TextConsole;

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kTextAreaTop = (kFrameHeight - 25 * 16) / 2;

// Pixels are 0xRRGGBB, row after row.
using FramePixels = std::span<std::uint32_t, static_cast<std::size_t>(kFrameWidth) * kFrameHeight>;

// What blinks on the text screen, as the VGA times it from its 70 Hz frame
// counter: the cursor every 8 frames, characters with attribute bit 7 every 16.
struct BlinkPhase {
    bool cursorShown = true;
    bool blinkingShown = true;
    bool operator==(const BlinkPhase&) const = default;
};

BlinkPhase blinkPhaseAt(std::uint64_t milliseconds);
// How long the current phase still lasts, at least 1 ms.
std::uint32_t millisecondsToNextBlink(std::uint64_t milliseconds);

// The 16 colours of the text screen as 0xRRGGBB.
std::uint32_t textColourRgb(int colour);

void renderTextScreen(const TextConsole& console, BlinkPhase phase, FramePixels frame);
void renderGraphicsScreen(const GraphicsAdapter& graphics, FramePixels frame);

}  // namespace varnel::platform
