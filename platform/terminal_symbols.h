#pragma once
// The graphics screen as character art for terminals that show no pictures:
// block and box-drawing symbols chosen by chafa, each cell in the two PC
// colours nearest to what it covers. Drawn texts are left out of the art;
// they are shown as terminal text instead (terminal_text_layout.h).

#include <cstdint>
#include <vector>

namespace varnel::platform {

class GraphicsAdapter;
struct DrawnText;

struct SymbolCell {
    char32_t character = U' ';
    std::uint8_t foreground = 15;  // PC colours as shown, 0..15
    std::uint8_t background = 0;
};

// `columns` x `rows` cells, row by row, covering the whole visible screen;
// the pixels of `texts` are left out.
std::vector<SymbolCell> symbolCells(const GraphicsAdapter& graphics, const std::vector<DrawnText>& texts, int columns,
                                    int rows);

}  // namespace varnel::platform
