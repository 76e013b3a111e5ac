#include "platform/terminal_symbols.h"

#include <chafa.h>

#include <array>
#include <limits>

#include "platform/graphics_adapter.h"
#include "platform/pc_font.h"

namespace varnel::platform {
namespace {

std::uint8_t glyphRow(const GraphicsAdapter& graphics, std::uint8_t code, int row) {
    if (code < 128) return kGlyphs8x8[static_cast<std::size_t>(code) * 8 + static_cast<std::size_t>(row)];
    return graphics.upperGlyphs()[static_cast<std::size_t>(code - 128) * 8 + static_cast<std::size_t>(row)];
}

// Marks the pixels that drawn texts still cover with their own colour.
std::vector<bool> textInk(const GraphicsAdapter& graphics) {
    const int width = graphics.width(), height = graphics.height();
    std::vector<bool> ink(static_cast<std::size_t>(width) * height, false);
    for (const DrawnText& text : graphics.texts()) {
        const int cell = 8 * text.size;
        for (std::size_t i = 0; i < text.text.size(); ++i) {
            const auto code = static_cast<std::uint8_t>(text.text[i]);
            const int glyphLeft = text.left + static_cast<int>(i) * cell;
            for (int y = 0; y < cell; ++y) {
                const std::uint8_t bits = glyphRow(graphics, code, y / text.size);
                for (int x = 0; x < cell; ++x) {
                    const int px = glyphLeft + x, py = text.top + y;
                    if (!(bits & (0x80 >> (x / text.size))) || px < 0 || px >= width || py < 0 || py >= height) continue;
                    if (graphics.pixel(px, py) == text.color) ink[static_cast<std::size_t>(py) * width + px] = true;
                }
            }
        }
    }
    return ink;
}

std::vector<std::uint8_t> rgbaWithoutTexts(const GraphicsAdapter& graphics) {
    const auto palette = graphics.shownPalette();
    const auto ink = textInk(graphics);
    std::vector<std::uint8_t> pixels;
    pixels.reserve(ink.size() * 4);
    for (int y = 0; y < graphics.height(); ++y) {
        for (int x = 0; x < graphics.width(); ++x) {
            const bool text = ink[static_cast<std::size_t>(y) * graphics.width() + x];
            const Rgb& colour = palette[text ? 0 : graphics.pixel(x, y)];
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, 255});
        }
    }
    return pixels;
}

// The PC colour nearest to a packed 0xRRGGBB; colour number 0 is named by the
// background colour it shows.
std::uint8_t nearestPcColour(const std::array<Rgb, 16>& standard, int packed) {
    const int r = (packed >> 16) & 0xFF, g = (packed >> 8) & 0xFF, b = packed & 0xFF;
    std::uint8_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < standard.size(); ++i) {
        const int dr = r - standard[i].r, dg = g - standard[i].g, db = b - standard[i].b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<std::uint8_t>(i);
        }
    }
    return best;
}

ChafaCanvas* drawnCanvas(const GraphicsAdapter& graphics, int columns, int rows) {
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                       CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_WIDE);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_geometry(config, columns, rows);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 1.0f);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    const auto pixels = rgbaWithoutTexts(graphics);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), graphics.width(),
                                 graphics.height(), graphics.width() * 4);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
    return canvas;
}

}  // namespace

std::vector<SymbolCell> symbolCells(const GraphicsAdapter& graphics, int columns, int rows) {
    auto standard = graphics.shownPalette();
    standard[0] = Rgb{};
    ChafaCanvas* canvas = drawnCanvas(graphics, columns, rows);
    std::vector<SymbolCell> cells;
    cells.reserve(static_cast<std::size_t>(columns) * rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            gint foreground = 0, background = 0;
            chafa_canvas_get_colors_at(canvas, column, row, &foreground, &background);
            cells.push_back({static_cast<char32_t>(chafa_canvas_get_char_at(canvas, column, row)),
                             nearestPcColour(standard, foreground), nearestPcColour(standard, background)});
        }
    }
    chafa_canvas_unref(canvas);
    return cells;
}

}  // namespace varnel::platform
