#pragma once
// Start-up check of the display adapter, the graphics screen with its two
// picture buffers, the switch between text and graphics screens, and the
// status line at the foot of the graphics screen.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "designer/flow/design_state.h"

namespace varnel {

// Makes `buffer` hold `bytes` bytes; false when the memory cannot be had.
using PictureAllocator = std::function<bool(std::vector<std::uint8_t>& buffer, std::size_t bytes)>;
bool allocatePicture(std::vector<std::uint8_t>& buffer, std::size_t bytes);

// Detects the adapter; only EGA, monochrome EGA and VGA are accepted, any
// other ends the program with "Improper graphic card.". EGA then runs at
// 640 x 350, VGA at 640 x 480; graphics is opened with initGraphics.
void startupCheck(Pc& pc, DesignState& state);

// Opens graphics in graphDriver/graphMode and allocates the picture buffers;
// a buffer that cannot be had ends the program with "Insufficient memory.".
void initGraphics(Pc& pc, DesignState& state, const PictureAllocator& allocate = allocatePicture);

// Code 1: "Improper graphic card.", code 2: "Insufficient memory.", at
// column 18, row 10; the program ends with exit code 0.
[[noreturn]] void reportFatal(Pc& pc, int code);

// 'A': the text screen, cleared in the current text colours; 'G': the
// graphics screen, cleared, with every drawing setting at its default and
// the program's glyphs installed. Other letters do nothing.
void switchScreen(Pc& pc, DesignState& state, char screen);

// Copies of the result picture without its status line.
void saveScreen(Pc& pc, DesignState& state);
// Puts the copies back onto a cleared graphics screen (blue on light grey).
void restoreScreen(Pc& pc, DesignState& state);

// Yellow text centred in the status line; colour and centred justification
// stay set.
void showStatus(Pc& pc, std::string_view utf8);
// Blanks the 13 bottom rows; the whole screen is the viewport again, unclipped.
void clearStatus(Pc& pc);

}  // namespace varnel
