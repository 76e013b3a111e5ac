// The graphics screen in a terminal, drawn by chafa: pixel graphics (kitty,
// iTerm2 or sixel) where the terminal has them, otherwise block and border
// symbols in as many colours as the terminal shows.

#include "platform/terminal_graphics.h"

#include <chafa.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_adapter.h"

namespace varnel::platform {
namespace {

struct TerminalKind {
    ChafaTermInfo* info = nullptr;
    ChafaPixelMode pixelMode = CHAFA_PIXEL_MODE_SYMBOLS;
    ChafaCanvasMode canvasMode = CHAFA_CANVAS_MODE_INDEXED_16;

    ~TerminalKind() {
        if (info != nullptr) chafa_term_info_unref(info);
    }
};

ChafaCanvasMode symbolColours(const ChafaTermInfo* info) {
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return CHAFA_CANVAS_MODE_TRUECOLOR;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) return CHAFA_CANVAS_MODE_INDEXED_240;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16)) return CHAFA_CANVAS_MODE_INDEXED_16;
    return CHAFA_CANVAS_MODE_FGBG;
}

// Detected once: the terminal does not change during a run.
const TerminalKind& terminalKind() {
    static const auto kind = [] {
        auto detected = std::make_unique<TerminalKind>();
        gchar** environment = g_get_environ();
        detected->info = chafa_term_db_detect(chafa_term_db_get_default(), environment);
        g_strfreev(environment);
        const ChafaTermInfo* info = detected->info;
        if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
            detected->pixelMode = CHAFA_PIXEL_MODE_KITTY;
        else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
            detected->pixelMode = CHAFA_PIXEL_MODE_ITERM2;
        else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
            detected->pixelMode = CHAFA_PIXEL_MODE_SIXELS;
        detected->canvasMode = detected->pixelMode == CHAFA_PIXEL_MODE_SYMBOLS ? symbolColours(info)
                                                                              : CHAFA_CANVAS_MODE_TRUECOLOR;
        return detected;
    }();
    return *kind;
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

}  // namespace

void drawGraphicsScreen(const GraphicsAdapter& graphics, WINDOW* window) {
    int lines = 0, columns = 0;
    getmaxyx(window, lines, columns);
    werase(window);
    wrefresh(window);
    const TerminalKind& kind = terminalKind();
    const CellSize cell = cellSize(columns, lines);
    // The screen is shown at 4:3, as on a PC monitor, whatever its row count;
    // the last terminal line stays free so that a picture never scrolls it.
    const int usableLines = std::max(1, lines - 1);
    int widthCells = columns;
    int heightCells = widthCells * 3 * cell.widthPx / (4 * cell.heightPx);
    if (heightCells > usableLines) {
        heightCells = usableLines;
        widthCells = std::min(columns, heightCells * 4 * cell.heightPx / (3 * cell.widthPx));
    }
    widthCells = std::max(widthCells, 1);
    heightCells = std::max(heightCells, 1);

    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER |
                                                                       CHAFA_SYMBOL_TAG_SPACE));
    chafa_symbol_map_remove_by_tags(symbols, CHAFA_SYMBOL_TAG_WIDE);
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_canvas_mode(config, kind.canvasMode);
    chafa_canvas_config_set_pixel_mode(config, kind.pixelMode);
    chafa_canvas_config_set_geometry(config, widthCells, heightCells);
    chafa_canvas_config_set_cell_geometry(config, cell.widthPx, cell.heightPx);
    chafa_canvas_config_set_symbol_map(config, symbols);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    const auto pixels = rgbaPixels(graphics);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, pixels.data(), graphics.width(),
                                 graphics.height(), graphics.width() * 4);
    GString* printed = chafa_canvas_print(canvas, kind.info);

    // The terminal does not turn line feeds into new lines while the screen
    // library runs it, so every row of symbols starts at its column again.
    const int leftColumn = (columns - widthCells) / 2;
    const std::string toColumn = "\r" + (leftColumn > 0 ? "\033[" + std::to_string(leftColumn) + "C" : std::string());
    std::string out = "\033[1;" + std::to_string(leftColumn + 1) + "H";
    for (gsize i = 0; i < printed->len; ++i) {
        if (printed->str[i] == '\n')
            out += "\n" + toColumn;
        else
            out += printed->str[i];
    }
    out += "\033[0m";
    writeAll(out);

    g_string_free(printed, TRUE);
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
}

}  // namespace varnel::platform
