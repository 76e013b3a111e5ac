#pragma once
// Character cells of the terminal in PC colours, through the screen library:
// the colour pairs are made as they are needed, in the depth the terminal's
// entry offers (terminal_colors.h).

#include <curses.h>

#include "platform/terminal_colors.h"

namespace varnel::platform {

class TerminalCells {
public:
    // Once the screen library runs.
    void start();
    TerminalColorDepth depth() const { return depth_; }
    // `foreground` and `background` are PC colours 0..15.
    void put(WINDOW* window, int row, int column, char32_t character, int foreground, int background) const;

private:
    TerminalColorDepth depth_ = TerminalColorDepth::None;
};

}  // namespace varnel::platform
