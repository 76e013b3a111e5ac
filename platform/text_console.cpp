/*
 * Keeps the 80 x 25 grid of character and attribute cells with a 1-based cursor and a current
 * attribute. writeChar stores a character and advances the cursor, wrapping at column 80 and
 * scrolling on row 25; CR, LF and BS only move the cursor and the bell changes nothing. Changes
 * raise revision_ so that a front-end can tell when to redraw.
 */
#include "platform/text_console.h"

#include <algorithm>

namespace varnel::platform {

TextConsole::TextConsole() { clearScreen(); }

void TextConsole::gotoXY(int column, int row) {
    // The PC ignores a cursor move outside the screen.
    if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
    column_ = column;
    row_ = row;
    ++revision_;
}

void TextConsole::textColor(int color) {
    // The low nibble is the foreground and the high one the background: attribute 0x17 with
    // textColor(14) becomes 0x1E.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0xF0) | (color & 0x0F));
}

void TextConsole::textBackground(int color) {
    // Only three bits go in, so bit 7 ends up clear; textBackground(9) gives background 1.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x0F) | ((color & 0x07) << 4));
}

void TextConsole::write(std::string_view pcText) {
    for (char c : pcText) writeChar(static_cast<std::uint8_t>(c));
}

void TextConsole::writeChar(std::uint8_t code) {
    // Raised before the switch, so even the bell counts as a change.
    ++revision_;
    switch (code) {
        case '\r':
            column_ = 1;
            return;
        case '\n':
            advanceRow();
            return;
        case '\b':
            if (column_ > 1) --column_;
            return;
        case 7:  // the bell sounds through the speaker, not the screen
            return;
        default:
            break;
    }
    // The cursor is always inside the grid here: gotoXY refuses moves outside it and the wrap
    // below keeps column_ within 1..80.
    cells_[row_ - 1][column_ - 1] = Cell{code, attribute_};
    if (++column_ > kColumns) {
        column_ = 1;
        advanceRow();
    }
}

void TextConsole::advanceRow() {
    if (row_ == kRows)
        scrollUp();
    else
        ++row_;
}

// Raises no revision itself; writeChar, its only caller here, already did.
void TextConsole::scrollUp() {
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    // Blank cells take the current attribute, so a scrolled-in row shows the current background.
    cells_.back().fill(blank());
}

void TextConsole::clearScreen() {
    for (auto& line : cells_) line.fill(blank());
    column_ = 1;
    row_ = 1;
    ++revision_;
}

void TextConsole::clearToEndOfLine() {
    auto& line = cells_[row_ - 1];
    std::fill(line.begin() + (column_ - 1), line.end(), blank());
    ++revision_;
}

// Rows below the cursor move up by one; the cursor stays where it is.
void TextConsole::deleteLine() {
    std::move(cells_.begin() + row_, cells_.end(), cells_.begin() + (row_ - 1));
    cells_.back().fill(blank());
    ++revision_;
}

// at() throws std::out_of_range for positions off the screen, whereas putCell ignores them.
const Cell& TextConsole::cell(int column, int row) const { return cells_.at(row - 1).at(column - 1); }

void TextConsole::putCell(int column, int row, Cell cell) {
    if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
    cells_[row - 1][column - 1] = cell;
    ++revision_;
}

}  // namespace varnel::platform
