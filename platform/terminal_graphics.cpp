// The graphics screen in a terminal: a picture drawn by chafa in the
// terminal's picture protocol, or chafa's block and border symbols with the
// screen's texts written over them as text.

#include "platform/terminal_graphics.h"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphics_adapter.h"
#include "platform/terminal_lettering.h"
#include "platform/terminal_symbols.h"
#include "platform/terminal_text_layout.h"

namespace varnel::platform {
namespace {

// The sequences of the terminal the environment names, completed by chafa's
// fallbacks so that a protocol found by asking the terminal can be written
// even where its entry lacks it.
ChafaTermInfo* terminalInfo() {
    static ChafaTermInfo* const info = [] {
        ChafaTermDb* db = chafa_term_db_get_default();
        gchar** environment = g_get_environ();
        ChafaTermInfo* detected = chafa_term_db_detect(db, environment);
        g_strfreev(environment);
        ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(db);
        chafa_term_info_supplement(detected, fallback);
        chafa_term_info_unref(fallback);
        return detected;
    }();
    return info;
}

ChafaPixelMode pixelModeOf(PictureMode mode) {
    switch (mode) {
        case PictureMode::Kitty: return CHAFA_PIXEL_MODE_KITTY;
        case PictureMode::Iterm: return CHAFA_PIXEL_MODE_ITERM2;
        case PictureMode::Sixel: return CHAFA_PIXEL_MODE_SIXELS;
        case PictureMode::Symbols: break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

struct CellSize {
    int widthPx = 10;
    int heightPx = 20;
};

CellSize cellSize(int columns, int lines) {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_xpixel == 0 || size.ws_ypixel == 0) return {};
    return {std::max(1, size.ws_xpixel / std::max(columns, 1)), std::max(1, size.ws_ypixel / std::max(lines, 1))};
}

std::vector<std::uint8_t> rgbaPixels(const GraphicsAdapter& graphics) {
    const auto palette = graphics.shownPalette();
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(graphics.width()) * graphics.height() * 4);
    for (int y = 0; y < graphics.height(); ++y) {
        for (int x = 0; x < graphics.width(); ++x) {
            const Rgb& colour = palette[graphics.pixel(x, y)];
            pixels.insert(pixels.end(), {colour.r, colour.g, colour.b, 255});
        }
    }
    return pixels;
}

void writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

struct PictureSize {
    int widthCells = 1;
    int heightCells = 1;
};

// The screen is shown at 4:3, as on a PC monitor, whatever its row count;
// the last terminal line stays free so that a picture never scrolls it.
PictureSize pictureSize(int columns, int lines, const CellSize& cell) {
    const int usableLines = std::max(1, lines - 1);
    int widthCells = columns;
    int heightCells = widthCells * 3 * cell.widthPx / (4 * cell.heightPx);
    if (heightCells > usableLines) {
        heightCells = usableLines;
        widthCells = std::min(columns, heightCells * 4 * cell.heightPx / (3 * cell.widthPx));
    }
    return {std::max(widthCells, 1), std::max(heightCells, 1)};
}

GString* printedPicture(const GraphicsAdapter& graphics, PictureMode mode, const PictureSize& size,
                        const CellSize& cell) {
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_pixel_mode(config, pixelModeOf(mode));
    chafa_canvas_config_set_geometry(config, size.widthCells, size.heightCells);
    chafa_canvas_config_set_cell_geometry(config, cell.widthPx, cell.heightPx);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    const auto pixels = rgbaPixels(graphics);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), graphics.width(),
                                 graphics.height(), graphics.width() * 4);
    GString* printed = chafa_canvas_print(canvas, terminalInfo());
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    return printed;
}

}  // namespace

void drawGraphicsSymbols(const GraphicsAdapter& graphics, WINDOW* window, const TerminalCells& cells) {
    int lines = 0, columns = 0;
    getmaxyx(window, lines, columns);
    auto texts = graphics.texts();
    for (auto& lettering : recognisedTexts(graphics)) texts.push_back(std::move(lettering));
    const auto art = symbolCells(graphics, texts, columns, lines);
    for (int row = 0; row < lines; ++row) {
        for (int column = 0; column < columns; ++column) {
            const SymbolCell& cell = art[static_cast<std::size_t>(row) * columns + column];
            cells.put(window, row, column, cell.character, cell.foreground, cell.background);
        }
    }
    // Colour number 0 shows the background colour.
    const int background = graphics.bkColor();
    for (const GridText& text : layOutTexts(texts, graphics.height(), columns, lines)) {
        const int foreground = text.color == 0 ? background : text.color;
        for (std::size_t i = 0; i < text.text.size(); ++i)
            cells.put(window, text.row, text.column + static_cast<int>(i), text.text[i], foreground, background);
    }
}

void drawGraphicsPicture(const GraphicsAdapter& graphics, WINDOW* window, PictureMode mode) {
    int lines = 0, columns = 0;
    getmaxyx(window, lines, columns);
    werase(window);
    wrefresh(window);
    removePictures(mode);
    const CellSize cell = cellSize(columns, lines);
    const PictureSize size = pictureSize(columns, lines, cell);
    GString* printed = printedPicture(graphics, mode, size, cell);

    // The terminal does not turn line feeds into new lines while the screen
    // library runs it, so every line of the picture starts at its column again.
    const int leftColumn = (columns - size.widthCells) / 2;
    std::string nextLine = "\n\r";
    if (leftColumn > 0) nextLine.append("\033[").append(std::to_string(leftColumn)).append("C");
    std::string out = "\033[1;" + std::to_string(leftColumn + 1) + "H";
    for (gsize i = 0; i < printed->len; ++i) {
        if (printed->str[i] == '\n')
            out += nextLine;
        else
            out += printed->str[i];
    }
    out += "\033[0m";
    writeAll(out);
    g_string_free(printed, TRUE);
}

void removePictures(PictureMode mode) {
    // Kitty keeps pictures in a layer of their own: text does not cover them.
    if (mode == PictureMode::Kitty) writeAll("\033_Ga=d\033\\");
}

}  // namespace varnel::platform
