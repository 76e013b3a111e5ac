/*
 * Checks the two ways a graphics screen is saved. writeGraphicsPng turns the adapter's pixels into
 * an 8-bit palette PNG whose bytes are colour numbers. graphicsSnapshot returns a JSON description
 * of the screen and its drawn texts, and writes the picture beside it. decodeInto and readPng read
 * such a file back through libpng, so the tests can check size, palette and single pixels. The
 * last test reaches the same path through Recorder, which names its files after the snapshot
 * index.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/graphics_adapter.h"
#include "platform/graphics_snapshot.h"
#include "platform/pc.h"
#include "platform/recorder.h"
#include "platform/script_front_end.h"
#include "tests/support/program_run.h"
#include "tests/support/scripted_pc.h"

namespace varnel::platform {
namespace {

// Holds what readPng got back; ok stays false if the file could not be opened or libpng failed.
struct DecodedPng {
    bool ok = false;
    int width = 0, height = 0, bitDepth = 0, colorType = 0;
    std::vector<png_color> palette;
    std::vector<std::vector<std::uint8_t>> rows;
};

bool decodeInto(std::FILE* file, DecodedPng& decoded) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by longjmp back to this point; the structs are freed and the caller
    // gets false.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    // PNG_TRANSFORM_IDENTITY keeps palette indices as they are, so each row byte of an 8-bit
    // palette image is one colour number.
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    decoded.width = static_cast<int>(png_get_image_width(png, info));
    decoded.height = static_cast<int>(png_get_image_height(png, info));
    decoded.bitDepth = png_get_bit_depth(png, info);
    decoded.colorType = png_get_color_type(png, info);
    png_colorp palette = nullptr;
    int entries = 0;
    if (png_get_PLTE(png, info, &palette, &entries) != 0) decoded.palette.assign(palette, palette + entries);
    png_bytepp rows = png_get_rows(png, info);
    // Copies width bytes per row, which is one byte per pixel for the 8-bit palette images these
    // tests write.
    for (int y = 0; y < decoded.height; ++y) decoded.rows.emplace_back(rows[y], rows[y] + decoded.width);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

DecodedPng readPng(const std::filesystem::path& path) {
    DecodedPng decoded;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return decoded;
    // ok is true only when the file opened and decoding reached its end without a libpng error.
    decoded.ok = decodeInto(file, decoded);
    std::fclose(file);
    return decoded;
}

TEST(GraphicsSnapshot, PictureIsAPalettePngOfColourNumbers) {
    GraphicsAdapter graphics(AdapterKind::Ega);
    graphics.initGraph(kEgaDriver, 1);
    graphics.setBkColor(7);
    graphics.setColor(4);
    // Colour 4 runs from (0,0) to (9,0) inclusive; then a one-point line in colour 14 sits at the
    // bottom-left corner, row 349 of the 350 EGA rows.
    graphics.line(0, 0, 9, 0);
    graphics.setColor(14);
    graphics.line(0, 349, 0, 349);
    const auto path = testing::freshDirectory("graphics_snapshot") / "picture.png";
    ASSERT_TRUE(writeGraphicsPng(graphics, path));
    const auto png = readPng(path);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 640);
    EXPECT_EQ(png.height, 350);
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_PALETTE);
    // The palette has 16 entries, and entry 0 holds the background colour 7 rather than black, so
    // undrawn pixels keep number 0 yet show light grey.
    ASSERT_EQ(png.palette.size(), 16u);
    EXPECT_EQ(png.palette[0].red, 170);  // the background shows light grey
    // Colour 6 has green 85, part of the 0xAA5500 that the direct terminal colours also give
    // colour 6.
    EXPECT_EQ(png.palette[6].green, 85);
    // Column 9 is the line's last point; column 10 was never drawn, so it stays 0, not 7.
    EXPECT_EQ(png.rows[0][9], 4);
    EXPECT_EQ(png.rows[0][10], 0);
    EXPECT_EQ(png.rows[349][0], 14);
}

TEST(GraphicsSnapshot, JsonListsTheTextsWithTheirSettings) {
    GraphicsAdapter graphics(AdapterKind::Vga);
    graphics.initGraph(kVgaDriver, 2);
    graphics.setColor(1);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Bottom);
    // Byte \xEA appears as Ω in the JSON below, so texts are converted to UTF-8 when they are
    // listed.
    graphics.outTextXY(30, 260, "R1 =  50.000 \xEA");
    const auto directory = testing::freshDirectory("graphics_snapshot_json");
    // 7 and 2 come back unchanged as keys and tones; the picture is named without its directory.
    const auto json = graphicsSnapshot(graphics, 7, 2, directory / "0007.png");
    EXPECT_EQ(json["mode"], "graphics");
    EXPECT_EQ(json["keys"], 7);
    EXPECT_EQ(json["tones"], 2);
    // driver and graphMode echo what initGraph got, and width and height follow from that mode.
    EXPECT_EQ(json["driver"], 9);
    EXPECT_EQ(json["graphMode"], 2);
    EXPECT_EQ(json["width"], 640);
    EXPECT_EQ(json["height"], 480);
    EXPECT_EQ(json["png"], "0007.png");
    EXPECT_EQ(json["texts"], nlohmann::json::parse(R"([{"x":30,"y":260,"text":"R1 =  50.000 Ω","color":1,"size":1,
                                                        "justify":["center","bottom"]}])"));
    EXPECT_TRUE(std::filesystem::exists(directory / "0007.png"));
}

TEST(GraphicsSnapshot, RecorderWritesGraphicsScreensWithTheirPicture) {
    auto pc = testing::makeScriptedPc("");
    pc->graphics = GraphicsAdapter(AdapterKind::Vga);
    pc->graphics.initGraph(kVgaDriver, 2);
    pc->graphics.outTextXY(0, 0, "first");
    pc->graphics.outTextXY(0, 20, "second");
    const auto directory = testing::freshDirectory("graphics_recording");
    // Index 3 names both files with four digits: 0003.json and 0003.png.
    Recorder(directory).snapshot(*pc, 3);
    EXPECT_EQ(testing::readJson(directory / "0003.json")["png"], "0003.png");
    EXPECT_TRUE(readPng(directory / "0003.png").ok);
    // printedScreen gives the drawn texts one per line, in the order they were drawn.
    EXPECT_EQ(printedScreen(*pc), "first\nsecond\n");
}

}  // namespace
}  // namespace varnel::platform
