/*
 * Turns the graphics adapter's state into a recorded snapshot: a JSON object naming the mode, size
 * and every drawn text, and beside it a palette PNG of the screen's pixels. graphicsSnapshot
 * collects the texts and calls writeGraphicsPng. writeGraphicsPng gathers one row pointer per
 * screen row and the 16-colour palette, opens the file and hands both to encodePng, which alone
 * touches libpng. The JSON keeps only the PNG's file name, so the two files are found side by
 * side.
 */
#include "platform/graphics_snapshot.h"

#include <png.h>
#include <zlib.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/cp437.h"
#include "platform/graphics_adapter.h"

namespace varnel::platform {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Gives the justification as a two-name array, horizontal then vertical, e.g. ["center", "top"]; a
// stored value above 2 makes at() throw std::out_of_range.
nlohmann::json justifyNames(const DrawnText& text) {
    static constexpr std::array<const char*, 3> kHorizontal = {"left", "center", "right"};
    static constexpr std::array<const char*, 3> kVertical = {"bottom", "center", "top"};
    return {kHorizontal.at(static_cast<std::size_t>(text.horizontalJustify)),
            kVertical.at(static_cast<std::size_t>(text.verticalJustify))};
}

// libpng reports errors by longjmp; nothing with a destructor may live in the
// frame that calls setjmp, so the rows are prepared by the caller.
bool encodePng(std::FILE* file, const std::vector<png_bytep>& rows, const std::array<png_color, 16>& palette,
               int height, PngCompression compression) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    // libpng jumps back here on any later error with setjmp returning nonzero, so both structures
    // are freed and the call reports failure.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    // A result screen is long runs of one colour, which run-length matching
    // finds at a fraction of the default search's cost.
    if (compression == PngCompression::Fast) png_set_compression_strategy(png, Z_RLE);
    // One byte a pixel, an index into the palette; the width is the adapter's fixed width and the
    // height is what the caller passes, which must equal the number of row pointers.
    png_set_IHDR(png, info, GraphicsAdapter::kWidth, static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);
    // Writes all rows in one call, so each pointer must reach a full row of kWidth bytes.
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeGraphicsPng(const GraphicsAdapter& graphics, const std::filesystem::path& pngPath,
                      PngCompression compression) {
    // libpng takes its rows as writable but only reads them.
    std::vector<png_bytep> rows;
    for (int y = 0; y < graphics.height(); ++y) rows.push_back(const_cast<png_bytep>(graphics.row(y).data()));
    std::array<png_color, 16> palette{};
    const auto shown = graphics.shownPalette();
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = {shown[i].r, shown[i].g, shown[i].b};
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(pngPath.c_str(), "wb"));
    if (!file) return false;
    const bool encoded = encodePng(file.get(), rows, palette, graphics.height(), compression);
    // release() hands the file over so it is closed exactly once, and checking fclose catches a
    // buffered write that fails only when flushed.
    return std::fclose(file.release()) == 0 && encoded;
}

nlohmann::json graphicsSnapshot(const GraphicsAdapter& graphics, int keys, int tones,
                                const std::filesystem::path& pngPath) {
    nlohmann::json texts = nlohmann::json::array();
    for (const auto& text : graphics.texts())
        texts.push_back({{"x", text.x},
                         {"y", text.y},
                         {"text", fromPc(text.text)},
                         {"color", text.color},
                         {"size", text.size},
                         {"justify", justifyNames(text)}});
    // Written with the default Recorded compression.
    writeGraphicsPng(graphics, pngPath);
    return {{"keys", keys},
            {"mode", "graphics"},
            {"driver", graphics.driver()},
            {"graphMode", graphics.mode()},
            {"width", graphics.width()},
            {"height", graphics.height()},
            {"png", pngPath.filename().string()},
            {"texts", texts},
            {"tones", tones}};
}

}  // namespace varnel::platform
