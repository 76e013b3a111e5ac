#include "tests/tools/varnel_design/design_tool_run.h"

#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/program_run.h"

namespace varnel::testing {

DesignToolRun runDesignTool(const std::vector<std::string>& arguments, const std::filesystem::path& workDir) {
    ProgramStart start;
    start.arguments = arguments;
    start.workDir = workDir;
    return runProgramWith("varnel-design", start);
}

std::map<std::string, double> ngspiceMeasures(const std::filesystem::path& netlist) {
    const std::string command = "ngspice -b '" + netlist.string() + "' 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::map<std::string, double> measures;
    if (!pipe) return measures;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        char name[64];
        double value = 0;
        if (std::sscanf(line, "%63s = %lf", name, &value) == 2) measures[name] = value;
    }
    return measures;
}

NgspiceBatch ngspiceBatch(const std::filesystem::path& netlist) {
    const std::string command = "ngspice -b '" + netlist.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    NgspiceBatch run;
    if (pipe == nullptr) return run;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr) run.output += line;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

PalettePng readPalettePng(const std::filesystem::path& path) {
    PalettePng result;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return PalettePng{};
    }
    png_init_io(png, file.get());
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8) {
        result.width = static_cast<int>(png_get_image_width(png, info));
        result.height = static_cast<int>(png_get_image_height(png, info));
        const auto rows = png_get_rows(png, info);
        for (int y = 0; y < result.height; ++y)
            result.pixels.insert(result.pixels.end(), rows[y], rows[y] + result.width);
        png_colorp palette = nullptr;
        int entries = 0;
        png_get_PLTE(png, info, &palette, &entries);
        for (int k = 0; k < entries; ++k)
            result.paletteBytes.insert(result.paletteBytes.end(), {palette[k].red, palette[k].green, palette[k].blue});
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

std::vector<std::string> entriesOf(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace varnel::testing
