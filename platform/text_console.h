#pragma once
// The PC's 80 x 25 colour text screen: a grid of character/attribute cells, a
// cursor and the current colours, with the operations the dialogs rely on.

#include <array>
#include <cstdint>
#include <string_view>

namespace varnel::platform {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;  // background * 16 + foreground
    bool operator==(const Cell&) const = default;
};

class TextConsole {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    TextConsole();

    // Cursor, 1-based.
    int column() const { return column_; }
    int row() const { return row_; }
    void gotoXY(int column, int row);

    // Colours: a foreground 0..15; of a background only the low three bits count.
    void textColor(int color);
    void textBackground(int color);
    std::uint8_t attribute() const { return attribute_; }

    // Writes PC codes at the cursor. CR returns to column 1, LF moves down a row
    // (scrolling on row 25), BS moves left; writing past column 80 wraps.
    void write(std::string_view pcText);
    void writeChar(std::uint8_t code);
    void lineBreak() { write("\r\n"); }

    void clearScreen();
    void clearToEndOfLine();
    void deleteLine();

    // Direct access to the screen memory, leaving the cursor alone.
    const Cell& cell(int column, int row) const;
    void putCell(int column, int row, Cell cell);

    // Counts every change, so that a front-end can tell whether to redraw.
    std::uint64_t revision() const { return revision_; }

private:
    void advanceRow();
    void scrollUp();
    Cell blank() const { return Cell{' ', attribute_}; }

    std::array<std::array<Cell, kColumns>, kRows> cells_{};
    int column_ = 1;
    int row_ = 1;
    std::uint8_t attribute_ = 0x07;
    std::uint64_t revision_ = 0;
};

}  // namespace varnel::platform
