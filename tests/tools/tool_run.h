#pragma once
// Runs a built tool with arguments and reads back the PNG it writes.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace varnel::testing {

using ToolRun = ProgramRun;

ToolRun runTool(const std::string& tool, const std::vector<std::string>& arguments);

// Runs build/<program> with `keys` as its keystroke script in a current
// directory that is removed just before the program starts.
ProgramRun runInRemovedDirectory(const std::string& program, const std::string& keys,
                                 const std::map<std::string, std::string>& environment = {});

struct GreyPng {
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    std::vector<bool> ink;  // black pixels, row by row
    double dotsPerInchAcross = 0;
    double dotsPerInchDown = 0;

    bool at(int x, int y) const { return ink[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a 1-bit greyscale PNG; fails the test for anything else.
GreyPng readGreyPng(const std::filesystem::path& path);

}  // namespace varnel::testing
