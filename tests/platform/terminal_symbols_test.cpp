// The character art of a graphics screen: lines become symbols in their
// colour, texts are left to the terminal's own text.

#include <gtest/gtest.h>

#include "platform/graphics_adapter.h"
#include "platform/terminal_symbols.h"

namespace varnel::platform {
namespace {

// Size of the cell grid the screen is mapped onto.
constexpr int kColumns = 80, kRows = 25;

// Background 7 and drawing colour 1 are the numbers the cell checks below compare against.
GraphicsAdapter greyScreen() {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    graphics.setBkColor(7);
    graphics.setColor(1);
    return graphics;
}

// Cells are stored row by row, so cell (column, row), zero-based, sits at row * kColumns + column.
const SymbolCell& at(const std::vector<SymbolCell>& cells, int column, int row) {
    return cells[static_cast<std::size_t>(row) * kColumns + column];
}

TEST(SymbolArt, ALineBecomesSymbolsInItsColourOnTheBackground) {
    auto graphics = greyScreen();
    graphics.line(100, 240, 540, 240);
    // The cell vector is expected to hold exactly kColumns * kRows cells.
    const auto cells = symbolCells(graphics, graphics.texts(), kColumns, kRows);
    ASSERT_EQ(cells.size(), static_cast<std::size_t>(kColumns * kRows));
    // 240 * 25 / 480 = 12, the row the horizontal line falls into.
    const int row = 240 * kRows / 480;
    // Columns 14 to 65 lie inside the line's span from x 100 to 540, away from its ends.
    for (int column = 14; column < 66; ++column) {
        const SymbolCell& cell = at(cells, column, row);
        EXPECT_NE(cell.character, U' ') << column;
        EXPECT_EQ(cell.foreground, 1) << column;
        EXPECT_EQ(cell.background, 7) << column;
    }
    // Row 3 has nothing drawn, so it shows a blank on the background.
    EXPECT_EQ(at(cells, 40, 3).character, U' ');
    EXPECT_EQ(at(cells, 40, 3).background, 7);
}

TEST(SymbolArt, TextsLeaveNoSymbolsButLinesThroughThemStay) {
    auto graphics = greyScreen();
    graphics.setTextStyle(2);
    graphics.outTextXY(80, 100, "Butherworth");
    graphics.setTextStyle(1);
    graphics.outTextXY(200, 300, "L1 =   7.951 mH");
    graphics.line(320, 280, 320, 330);
    // Passing the recorded texts makes their pixels yield no symbols.
    const auto cells = symbolCells(graphics, graphics.texts(), kColumns, kRows);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // Column 40 holds the vertical line at x 320.
            if (column == 40) continue;
            EXPECT_EQ(at(cells, column, row).character, U' ') << column << "," << row;
        }
    }
    // The line crosses the text's row, 300 * 25 / 480 = 15, and keeps its symbol there.
    EXPECT_NE(at(cells, 40, 300 * kRows / 480).character, U' ') << "the line crossing the text";
}

}  // namespace
}  // namespace varnel::platform
