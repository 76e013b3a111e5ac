#include <png.h>

#include <cmath>

#include "tools/bitmap_png/ink_image.h"

namespace varnel::tools {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

[[noreturn]] void raiseError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

png_uint_32 pixelsPerMetre(double dotsPerInch) { return static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254)); }

// Packed 1-bit rows; a 1 bit is white in a greyscale PNG, so ink is 0.
std::vector<png_byte> packedRow(const InkImage& image, int y) {
    std::vector<png_byte> row(static_cast<std::size_t>((image.width + 7) / 8), 0xFF);
    for (int x = 0; x < image.width; ++x) {
        if (image.at(x, y)) row[static_cast<std::size_t>(x / 8)] &= static_cast<png_byte>(~(0x80 >> (x % 8)));
    }
    return row;
}

}  // namespace

PngBytes encodeInkPng(const InkImage& image, double dotsPerInchAcross, double dotsPerInchDown) {
    PngBytes result;
    if (image.width <= 0 || image.height <= 0) {
        result.error = "the image is empty";
        return result;
    }
    std::vector<std::vector<png_byte>> rows;
    rows.reserve(static_cast<std::size_t>(image.height));
    for (int y = 0; y < image.height; ++y) rows.push_back(packedRow(image, y));

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &result.error, raiseError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        result.error = "out of memory";
        return result;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        result.bytes.clear();
        return result;
    }
    png_set_write_fn(png, &result.bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dotsPerInchAcross > 0 && dotsPerInchDown > 0) {
        png_set_pHYs(png, info, pixelsPerMetre(dotsPerInchAcross), pixelsPerMetre(dotsPerInchDown),
                     PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    for (auto& row : rows) png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return result;
}

}  // namespace varnel::tools
