#pragma once
// varnel-design and ngspice as a user runs them, for the tests of the
// program's outputs.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace varnel::testing {

struct DesignToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs build/varnel-design with the arguments in `workDir`.
DesignToolRun runDesignTool(const std::vector<std::string>& arguments, const std::filesystem::path& workDir);

// The .meas results of `ngspice -b netlist` by name ("att_f1" -> -1.0);
// empty when ngspice fails.
std::map<std::string, double> ngspiceMeasures(const std::filesystem::path& netlist);

std::string fileText(const std::filesystem::path& path);

// The names in a directory, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& directory);

}  // namespace varnel::testing
