#include "tests/tools/tool_run.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <sstream>

#include "tests/support/program_run.h"

namespace varnel::testing {

ToolRun runTool(const std::string& tool, const std::vector<std::string>& arguments) {
    const auto scratch = freshDirectory("tool-" + tool);
    const auto errors = scratch / "err";
    const auto executable = (buildDir() / tool).string();
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(err, 2);
        ::execv(executable.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ToolRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ostringstream text;
    text << std::ifstream(errors).rdbuf();
    run.err = text.str();
    std::filesystem::remove_all(scratch);
    return run;
}

ProgramRun runInRemovedDirectory(const std::string& program, const std::string& keys,
                                 const std::map<std::string, std::string>& environment) {
    const auto scratch = freshDirectory("removed-" + program);
    const auto input = scratch / "keys", output = scratch / "out", errors = scratch / "err", gone = scratch / "gone";
    std::ofstream(input, std::ios::binary) << keys;
    std::filesystem::create_directory(gone);
    const auto executable = (buildDir() / program).string();

    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(::open(input.c_str(), O_RDONLY), 0);
        ::dup2(::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        ::dup2(::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        if (::chdir(gone.c_str()) != 0 || ::rmdir(gone.c_str()) != 0) ::_exit(126);
        ::setenv("VARNEL_UI", "script", 1);
        for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
        ::execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramRun run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ostringstream out, err;
    out << std::ifstream(output).rdbuf();
    err << std::ifstream(errors).rdbuf();
    run.out = out.str();
    run.err = err.str();
    std::filesystem::remove_all(scratch);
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
