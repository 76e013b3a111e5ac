#pragma once
// Where the texts of a graphics screen stand when the screen is shown in
// terminal character cells: each text becomes real terminal text near the
// place it was drawn at, so that titles, values and menus stay readable when
// the lines around them can only be drawn coarsely.

#include <string>
#include <vector>

#include "platform/graphics_adapter.h"

namespace varnel::platform {

struct GridText {
    int row = 0;     // 0-based terminal row
    int column = 0;  // 0-based terminal column of the first character
    std::u32string text;
    int color = 15;  // the PC colour it was drawn in
};

// The texts that show something, in the order they were drawn, mapped from the 640-pixel-wide
// screen of `screenHeight` rows onto `columns` x `rows` cells. Texts drawn on
// one pixel row share a terminal row; a text that would touch another one
// moves to the nearest free row below (or above, at the foot of the grid), so
// that the order of texts standing one above the other is kept.
std::vector<GridText> layOutTexts(const std::vector<DrawnText>& texts, int screenHeight, int columns, int rows);

}  // namespace varnel::platform
