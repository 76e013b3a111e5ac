#include "tests/tools/tool_run.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <memory>

#include "tests/support/program_run.h"

namespace varnel::testing {

ToolRun runTool(const std::string& tool, const std::vector<std::string>& arguments) {
    ProgramStart start;
    start.arguments = arguments;
    return runProgramWith(tool, start);
}

ProgramRun runInRemovedDirectory(const std::string& program, const std::string& keys,
                                 const std::map<std::string, std::string>& environment) {
    const auto gone = freshDirectory("removed-" + program);
    ProgramStart start;
    start.keys = keys;
    start.environment = environment;
    start.workDir = gone;
    start.workDirRemoved = true;
    const ProgramRun run = runProgramWith(program, start);
    std::filesystem::remove_all(gone);
    return run;
}

GreyPng readGreyPng(const std::filesystem::path& path) {
    GreyPng result;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) {
        ADD_FAILURE() << path << " cannot be opened";
        return result;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << path << " is not a readable PNG";
        return GreyPng{};
    }
    png_init_io(png, file.get());
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.bitDepth = png_get_bit_depth(png, info);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(result.bitDepth, 1);
    png_uint_32 xPerMetre = 0, yPerMetre = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &xPerMetre, &yPerMetre, &unit) && unit == PNG_RESOLUTION_METER) {
        result.dotsPerInchAcross = xPerMetre * 0.0254;
        result.dotsPerInchDown = yPerMetre * 0.0254;
    }
    const auto rows = png_get_rows(png, info);
    for (int y = 0; y < result.height; ++y) {
        for (int x = 0; x < result.width; ++x) result.ink.push_back((rows[y][x / 8] & (0x80 >> (x % 8))) == 0);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

}  // namespace varnel::testing
