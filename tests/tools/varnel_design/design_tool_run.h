#pragma once
// varnel-design and ngspice as a user runs them, for the tests of the
// program's outputs.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace varnel::testing {

using DesignToolRun = ProgramRun;

// Runs build/varnel-design with the arguments in `workDir`.
DesignToolRun runDesignTool(const std::vector<std::string>& arguments, const std::filesystem::path& workDir);

// The .meas results of `ngspice -b netlist` by name ("att_f1" -> -1.0);
// empty when ngspice fails.
std::map<std::string, double> ngspiceMeasures(const std::filesystem::path& netlist);

// `ngspice -b netlist` as a script or Makefile runs it: its exit status and
// everything it prints.
struct NgspiceBatch {
    int status = -1;
    std::string output;
};
NgspiceBatch ngspiceBatch(const std::filesystem::path& netlist);

std::string fileText(const std::filesystem::path& path);

// An 8-bit palette PNG as the recorder writes it: colour numbers and the
// colours they show as.
struct PalettePng {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;        // row by row
    std::vector<std::uint8_t> paletteBytes;  // r, g, b of each entry
};

// Empty (width 0) when the file is not such a PNG.
PalettePng readPalettePng(const std::filesystem::path& path);

// The names in a directory, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& directory);

}  // namespace varnel::testing
