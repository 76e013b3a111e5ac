#pragma once
// Character cells of the terminal in PC colours, through the screen library:
// the colour pairs are made as they are needed, in the depth the terminal's
// entry offers (terminal_colors.h).

#include <curses.h>

#include "platform/terminal_colors.h"

namespace varnel::platform {

// Terminals that take RGB colours say so in COLORTERM while TERM often names
// a 256-colour entry; the entry's direct-colour twin (xterm-direct for
// xterm-256color), where there is one, then becomes TERM, so that the screen
// library sends RGB colours. Called before the screen library starts.
void preferDirectColourEntry();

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
