#pragma once
// Shows the graphics screen inside a terminal, over the whole terminal.

#include <curses.h>

#include "platform/terminal_cells.h"
#include "platform/terminal_query.h"

namespace varnel::platform {

class GraphicsAdapter;

// As symbols, the screen becomes the window's cells: character art of the
// lines with the texts as terminal text (those drawn as texts and lettering
// found in the pixels), refreshed by the caller.
void drawGraphicsSymbols(const GraphicsAdapter& graphics, WINDOW* window, const TerminalCells& cells);

// As a picture, the drawing bypasses the terminal library: the window is
// blanked first and the caller redraws the text screen completely when it is
// shown again.
void drawGraphicsPicture(const GraphicsAdapter& graphics, WINDOW* window, PictureMode mode);

// Takes pictures that stay apart from the text (kitty's) off the terminal.
void removePictures(PictureMode mode);

}  // namespace varnel::platform
