#pragma once
// Shows the graphics screen inside a terminal, scaled to fit it.

#include <curses.h>

namespace varnel::platform {

class GraphicsAdapter;

// Draws the graphics screen over the whole terminal window. The drawing may
// bypass the terminal library; the caller redraws the text screen completely
// when it is shown again.
void drawGraphicsScreen(const GraphicsAdapter& graphics, WINDOW* window);

}  // namespace varnel::platform
