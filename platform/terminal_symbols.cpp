/*
 * Turns the graphics screen into a grid of two-colour character cells. ShownScreen copies the
 * pixels with colour number 0 replaced by the background colour and marks with kText the pixels
 * that drawn texts still set. Each cell then takes its two most frequent unmarked colours; a
 * picture in which marked pixels wear their cell's background goes to chafa, whose symbol per cell
 * is kept while the colours stay the counted ones, swapped where chafa's ink is nearer the
 * background.
 */
#include "platform/terminal_symbols.h"

#include <chafa.h>

#include <algorithm>
#include <array>
#include <utility>

#include "platform/graphics_adapter.h"
#include "platform/pc_font.h"

namespace varnel::platform {
namespace {

// Codes below 128 come from the fixed font, the others from the adapter's upper table; each glyph
// is eight bytes, one per row, with the leftmost pixel in bit 7.
std::uint8_t glyphRow(const GraphicsAdapter& graphics, std::uint8_t code, int row) {
    if (code < 128) return kGlyphs8x8[static_cast<std::size_t>(code) * 8 + static_cast<std::size_t>(row)];
    return graphics.upperGlyphs()[static_cast<std::size_t>(code - 128) * 8 + static_cast<std::size_t>(row)];
}

// The colours as they show (colour number 0 is the background colour), with
// the pixels that drawn texts still cover marked: those belong to the texts.
class ShownScreen {
public:
    // Lies outside 0..15, so it never collides with a colour and is skipped when counting.
    static constexpr std::uint8_t kText = 0xFF;

    ShownScreen(const GraphicsAdapter& graphics, const std::vector<DrawnText>& texts)
        : width_(graphics.width()), height_(graphics.height()),
          colours_(static_cast<std::size_t>(width_) * height_) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const std::uint8_t number = graphics.pixel(x, y);
                colours_[index(x, y)] = static_cast<std::uint8_t>(number == 0 ? graphics.bkColor() : number);
            }
        for (const DrawnText& text : texts) markText(graphics, text);
    }

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint8_t at(int x, int y) const { return colours_[index(x, y)]; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }

    // Scales each glyph to a cell of 8 * size pixels by integer division; a pixel is marked only
    // if the glyph sets it, it lies on screen and the adapter still holds the text's colour there,
    // so whatever was drawn over the text stays in the drawing.
    void markText(const GraphicsAdapter& graphics, const DrawnText& text) {
        const int cell = 8 * text.size;
        for (std::size_t i = 0; i < text.text.size(); ++i) {
            const auto code = static_cast<std::uint8_t>(text.text[i]);
            const int glyphLeft = text.left + static_cast<int>(i) * cell;
            for (int y = 0; y < cell; ++y) {
                const std::uint8_t bits = glyphRow(graphics, code, y / text.size);
                for (int x = 0; x < cell; ++x) {
                    const int px = glyphLeft + x, py = text.top + y;
                    // At size 2, for example, x = 5 tests bit 0x80 >> 2, the glyph's third column.
                    if (!(bits & (0x80 >> (x / text.size))) || px < 0 || px >= width_ || py < 0 || py >= height_)
                        continue;
                    if (graphics.pixel(px, py) == text.color) colours_[index(px, py)] = kText;
                }
            }
        }
    }

    int width_, height_;
    std::vector<std::uint8_t> colours_;
};

// The pixels of one part of a grid laid over the screen.
struct Span {
    int first, end;
};

// Cuts `pixels` into `parts` nearly equal runs: 640 pixels in 80 parts give part 3 = [24, 32). The
// max keeps every run at least one pixel wide when parts outnumber pixels: 3 parts of 2 pixels
// give [0,1), [0,1), [1,2).
Span span(int part, int parts, int pixels) {
    const int first = part * pixels / parts;
    return {first, std::max(first + 1, (part + 1) * pixels / parts)};
}

// The colour covering most of a cell is its background, the most frequent
// other one its foreground: lines keep their exact colour, never a blend.
SymbolCell cellColours(const ShownScreen& screen, Span xs, Span ys) {
    std::array<int, 16> counts{};
    for (int y = ys.first; y < ys.end; ++y)
        for (int x = xs.first; x < xs.end; ++x)
            if (const auto colour = screen.at(x, y); colour != ShownScreen::kText) ++counts[colour];
    // max_element returns the first of equal counts, so ties go to the lower colour number; a cell
    // covered wholly by text has all counts zero and gets background 0.
    const auto background = std::max_element(counts.begin(), counts.end()) - counts.begin();
    // Taking the background out of the second search.
    counts[static_cast<std::size_t>(background)] = -1;
    const auto foreground = std::max_element(counts.begin(), counts.end()) - counts.begin();
    // A cell of one colour gets foreground equal to background, so any symbol chafa picks shows as
    // plain colour.
    const bool inked = counts[static_cast<std::size_t>(foreground)] > 0;
    return {U' ', static_cast<std::uint8_t>(inked ? foreground : background), static_cast<std::uint8_t>(background)};
}

// The screen as chafa sees it: the texts' pixels take the background of
// their cell, so that only the drawing is left.
std::vector<std::uint8_t> drawingPicture(const ShownScreen& screen, const std::vector<SymbolCell>& cells,
                                         const std::array<Rgb, 16>& palette, int columns, int rows) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(screen.width()) * screen.height() * 3);
    for (int y = 0; y < screen.height(); ++y) {
        const int row = y * rows / screen.height();
        for (int x = 0; x < screen.width(); ++x) {
            std::uint8_t colour = screen.at(x, y);
            if (colour == ShownScreen::kText)
                colour = cells[static_cast<std::size_t>(row) * columns + x * columns / screen.width()].background;
            // Three bytes per pixel, row by row, which matches CHAFA_PIXEL_RGB8 with a row stride
            // of width * 3 in chooseSymbols.
            rgb.insert(rgb.end(), {palette[colour].r, palette[colour].g, palette[colour].b});
        }
    }
    return rgb;
}

// Squared distance between a palette colour and chafa's packed 0xRRGGBB colour; (255,0,0) against
// 0x00FF00 gives 255² + 255² = 130050.
int distance(const Rgb& a, int packed) {
    const int dr = a.r - ((packed >> 16) & 0xFF), dg = a.g - ((packed >> 8) & 0xFF), db = a.b - (packed & 0xFF);
    return dr * dr + dg * dg + db * db;
}

// chafa's choice of block and border symbols. It blends the colours of thin
// lines into their surroundings; the cells keep their exact colours, turned
// round where chafa drew the background as the symbol's ink.
void chooseSymbols(std::vector<SymbolCell>& cells, const std::vector<std::uint8_t>& picture,
                   const std::array<Rgb, 16>& palette, int width, int height, int columns, int rows) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    const auto tags = CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER | CHAFA_SYMBOL_TAG_SPACE;
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(tags));
    // Wide symbols are removed so that each cell holds exactly one column's character.
    chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_WIDE);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, picture.data(), width, height, width * 3);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            SymbolCell& cell = cells[static_cast<std::size_t>(row) * columns + column];
            cell.character = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, column, row));
            gint ink = 0, paper = 0;
            chafa_canvas_get_colors_at(canvas, column, row, &ink, &paper);
            const Rgb& background = palette[cell.background];
            // When chafa's ink is nearer the cell's background than its paper is, chafa drew the
            // background as the ink, so the pair is swapped to keep the symbol's shape in the
            // right colours.
            if (distance(background, ink) < distance(background, paper)) std::swap(cell.foreground, cell.background);
        }
    }
    // The canvas, config and symbol map are released in reverse order of creation.
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
}

}  // namespace

// Cells are made row by row so that row * columns + column finds them in drawingPicture and
// chooseSymbols; the colours must exist before the picture is built, since text pixels take them.
std::vector<SymbolCell> symbolCells(const GraphicsAdapter& graphics, const std::vector<DrawnText>& texts, int columns,
                                    int rows) {
    const ShownScreen screen(graphics, texts);
    std::vector<SymbolCell> cells;
    cells.reserve(static_cast<std::size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            cells.push_back(
                cellColours(screen, span(column, columns, screen.width()), span(row, rows, screen.height())));
    // The sixteen colours by the numbers that name them as shown.
    auto palette = graphics.shownPalette();
    palette[0] = Rgb{};
    chooseSymbols(cells, drawingPicture(screen, cells, palette, columns, rows), palette, screen.width(),
                  screen.height(), columns, rows);
    return cells;
}

}  // namespace varnel::platform
