#pragma once
// Runs one of the built programs as a user would from a keystroke script.

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace varnel::testing {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::filesystem::path buildDir();
std::filesystem::path sourceDir();

// Runs build/<program> with `keys` on standard input in `workDir`, with the
// script front-end and the given extra environment.
ProgramRun runProgram(const std::string& program, const std::string& keys,
                      const std::map<std::string, std::string>& environment = {},
                      const std::filesystem::path& workDir = std::filesystem::current_path());

// A fresh, empty directory under the system's temporary folder.
std::filesystem::path freshDirectory(const std::string& name);

nlohmann::json readJson(const std::filesystem::path& file);

}  // namespace varnel::testing
