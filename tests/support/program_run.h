#pragma once
// Runs one of the built programs as a user would from a keystroke script.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// How a program is started, beyond what runProgram takes.
struct ProgramStart {
    std::vector<std::string> arguments;
    std::string keys;  // standard input
    std::map<std::string, std::string> environment;
    std::filesystem::path workDir = std::filesystem::current_path();
    // The program starts in workDir after it has been removed, as from a
    // folder deleted behind the user's back.
    bool workDirRemoved = false;
};

ProgramRun runProgramWith(const std::string& program, const ProgramStart& start);

// A fresh, empty directory under the system's temporary folder.
std::filesystem::path freshDirectory(const std::string& name);

nlohmann::json readJson(const std::filesystem::path& file);

}  // namespace varnel::testing
