#include "platform/terminal_graphics.h"

#include "platform/cp437.h"
#include "platform/graphics_adapter.h"

namespace varnel::platform {

void drawGraphicsScreen(const GraphicsAdapter& graphics, WINDOW* window) {
    // Character-cell rendering: each cell shows whether its patch of pixels
    // holds anything but the background.
    int lines = 0, columns = 0;
    getmaxyx(window, lines, columns);
    werase(window);
    for (int line = 0; line < lines; ++line) {
        for (int column = 0; column < columns; ++column) {
            const int x0 = column * graphics.width() / columns, x1 = (column + 1) * graphics.width() / columns;
            const int y0 = line * graphics.height() / lines, y1 = (line + 1) * graphics.height() / lines;
            bool ink = false;
            for (int y = y0; y < y1 && !ink; ++y)
                for (int x = x0; x < x1 && !ink; ++x) ink = graphics.pixel(x, y) != 0;
            if (ink) mvwaddch(window, line, column, '#');
        }
    }
}

}  // namespace varnel::platform
