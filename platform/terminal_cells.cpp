/*
 * Picks the terminal entry and writes single coloured cells through the screen library.
 * preferDirectColourEntry may swap TERM for a direct-colour entry before the library starts. start
 * then reads the colour count into depth_, and put turns PC colours into pairs allocated on
 * demand. Until start runs, depth_ stays None and put draws without colour.
 */
#include "platform/terminal_cells.h"

#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace varnel::platform {
namespace {

// Loads the entry only to read its colour count, then frees it again before the screen library
// sets up its own; an entry that cannot be loaded gives -1.
int coloursOfEntry(const std::string& name) {
    int error = 0;
    if (setupterm(name.c_str(), STDOUT_FILENO, &error) != OK) return -1;
    const int colours = tigetnum(const_cast<char*>("colors"));
    del_curterm(cur_term);
    return colours;
}

}  // namespace

void preferDirectColourEntry() {
    const std::string colourTerm = std::getenv("COLORTERM") != nullptr ? std::getenv("COLORTERM") : "";
    if (colourTerm != "truecolor" && colourTerm != "24bit") return;
    const std::string term = std::getenv("TERM");
    // 0x1000000 colours or more is what colorDepthFor calls Direct, so nothing is gained by a
    // twin.
    if (coloursOfEntry(term) >= 0x1000000) return;
    std::string twin = term;
    // Example: xterm-256color loses its suffix and becomes xterm-direct; a TERM without the
    // suffix, such as foot, becomes foot-direct.
    if (twin.ends_with("-256color")) twin.resize(twin.size() - std::strlen("-256color"));
    twin += "-direct";
    // TERM changes only when the twin exists and itself reports direct colour.
    if (coloursOfEntry(twin) >= 0x1000000) ::setenv("TERM", twin.c_str(), 1);
}

void TerminalCells::start() {
    if (!has_colors()) return;
    start_color();
    depth_ = colorDepthFor(COLORS);
}

void TerminalCells::put(WINDOW* window, int row, int column, char32_t character, int foreground,
                        int background) const {
    wchar_t text[2] = {static_cast<wchar_t>(character), 0};
    attr_t attributes = A_NORMAL;
    int pair = 0;
    if (depth_ == TerminalColorDepth::None) {
        // Without colours, light on dark stays plain and dark on light is inverse.
        if (background != 0) attributes = A_REVERSE;
    } else {
        // Eight-colour terminals show the bright half of the PC colours as bold.
        if (depth_ == TerminalColorDepth::Ansi8 && (foreground & 8)) attributes = A_BOLD;
        // alloc_pair gives -1 once no pair is free; 0 then falls back to the terminal's default
        // pair.
        pair = std::max(0, alloc_pair(terminalColor(depth_, foreground), terminalColor(depth_, background)));
    }
    cchar_t cell;
    setcchar(&cell, text, attributes, 0, &pair);
    mvwadd_wch(window, row, column, &cell);
}

}  // namespace varnel::platform
