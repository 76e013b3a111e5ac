/*
 * Exercises TextConsole, an 80 x 25 grid of character cells with a cursor addressed by 1-based
 * column and row. Writing past column 80 wraps to the next row, and running past row 25 scrolls
 * the whole screen up. deleteLine and clearToEndOfLine fill the cells they blank with the current
 * attribute, which is background * 16 + foreground. Cursor moves outside the grid leave the cursor
 * where it was.
 */
#include "platform/text_console.h"

#include <gtest/gtest.h>

namespace varnel::platform {
namespace {

// Trailing blanks are cut. For an all-blank row, find_last_not_of gives npos, and npos + 1 wraps
// to 0, so the result is "".
std::string rowText(const TextConsole& console, int row) {
    std::string text;
    for (int column = 1; column <= TextConsole::kColumns; ++column) text += static_cast<char>(console.cell(column, row).character);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(TextConsole, WritingPastColumn80WrapsToTheNextRow) {
    TextConsole console;
    // Only columns 79 and 80 remain on row 3, so the third letter wraps to row 4.
    console.gotoXY(79, 3);
    console.write("abc");
    EXPECT_EQ(console.cell(79, 3).character, 'a');
    EXPECT_EQ(console.cell(80, 3).character, 'b');
    EXPECT_EQ(console.cell(1, 4).character, 'c');
    EXPECT_EQ(console.column(), 2);
    EXPECT_EQ(console.row(), 4);
}

// The line feed on row 25 scrolls everything up by one: "top" leaves row 1, and "    bottom" moves
// to row 24.
TEST(TextConsole, LineFeedOnTheLastRowScrollsTheWholeScreen) {
    TextConsole console;
    console.gotoXY(1, 1);
    console.write("top");
    console.gotoXY(5, 25);
    console.write("bottom\r\n");
    EXPECT_EQ(rowText(console, 24), "    bottom");
    EXPECT_EQ(rowText(console, 1), "");
    EXPECT_EQ(rowText(console, 25), "");
    EXPECT_EQ(console.row(), 25);
    EXPECT_EQ(console.column(), 1);
}

// Filling cell (80, 25) scrolls at once, so the 'x' ends on row 24 and the cursor goes to column 1
// of the blank last row.
TEST(TextConsole, WritingTheLastCellScrolls) {
    TextConsole console;
    console.gotoXY(80, 25);
    console.write("x");
    EXPECT_EQ(console.cell(80, 24).character, 'x');
    EXPECT_EQ(console.row(), 25);
    EXPECT_EQ(console.column(), 1);
}

// The new blank row 25 takes attribute 0x37, which is background 3 with the default foreground 7.
// The cursor does not move.
TEST(TextConsole, DeleteLineMovesTheRowsBelowUpAndBlanksTheLast) {
    TextConsole console;
    for (int row = 1; row <= 25; ++row) {
        console.gotoXY(1, row);
        console.write(std::to_string(row));
    }
    console.textBackground(3);
    console.gotoXY(10, 5);
    console.deleteLine();
    EXPECT_EQ(rowText(console, 4), "4");
    EXPECT_EQ(rowText(console, 5), "6");
    EXPECT_EQ(rowText(console, 24), "25");
    EXPECT_EQ(rowText(console, 25), "");
    EXPECT_EQ(console.cell(1, 25).attribute, 0x37);
    EXPECT_EQ(console.column(), 10);
    EXPECT_EQ(console.row(), 5);
}

// 0x1F = background 1 * 16 + foreground 15, for every cell from column 5 to 80. Column 4 keeps the
// default 0x07.
TEST(TextConsole, ClearToEndOfLineBlanksFromTheCursorInTheCurrentColours) {
    TextConsole console;
    console.gotoXY(1, 2);
    console.write("keep|gone");
    console.textColor(15);
    console.textBackground(1);
    console.gotoXY(5, 2);
    console.clearToEndOfLine();
    EXPECT_EQ(rowText(console, 2), "keep");
    EXPECT_EQ(console.cell(5, 2).attribute, 0x1F);
    EXPECT_EQ(console.cell(80, 2).attribute, 0x1F);
    EXPECT_EQ(console.cell(4, 2).attribute, 0x07);
}

// Each background is masked to its low three bits: 15 gives 7, 11 gives 3, and 8 gives 0.
TEST(TextConsole, OnlyTheLowThreeBitsOfABackgroundCount) {
    struct Case {
        int background;
        int shown;
    };
    for (const Case c : {Case{15, 7}, Case{11, 3}, Case{7, 7}, Case{8, 0}}) {
        TextConsole console;
        console.textColor(14);
        console.textBackground(c.background);
        EXPECT_EQ(console.attribute(), c.shown * 16 + 14) << "background " << c.background;
    }
}

// Column 81 and row 0 are both outside the grid, so the cursor stays at (10, 10).
TEST(TextConsole, CursorMovesOutsideTheScreenAreIgnored) {
    TextConsole console;
    console.gotoXY(10, 10);
    console.gotoXY(81, 3);
    console.gotoXY(3, 0);
    EXPECT_EQ(console.column(), 10);
    EXPECT_EQ(console.row(), 10);
}

}  // namespace
}  // namespace varnel::platform
