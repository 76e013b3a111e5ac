/*
 * Helpers for tests that run the built programs. runProgram packs its arguments into a
 * ProgramStart for runProgramWith. That function writes the keys to a scratch file and forks a
 * child, which gets the keys on standard input and sends both output streams to files. The child
 * also gets the working directory and environment, and then executes the program. The parent
 * waits, reads both captured streams into a ProgramRun with the status, and deletes the scratch
 * directory.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace varnel::testing {
namespace {

// A missing file gives an empty string.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Both paths come from preprocessor definitions fixed when the tests are built.
std::filesystem::path buildDir() { return VARNEL_BUILD_DIR; }
std::filesystem::path sourceDir() { return VARNEL_SOURCE_DIR; }

// The process id keeps parallel test processes apart. Removing first clears what an earlier
// process with the same id left, and the same name within one process returns the same, emptied
// directory.
std::filesystem::path freshDirectory(const std::string& name) {
    const auto directory = std::filesystem::temp_directory_path() /
                           ("varnel-test-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(directory);
    std::filesystem::create_directories(directory);
    return directory;
}

ProgramRun runProgram(const std::string& program, const std::string& keys,
                      const std::map<std::string, std::string>& environment, const std::filesystem::path& workDir) {
    ProgramStart start;
    start.keys = keys;
    start.environment = environment;
    start.workDir = workDir;
    return runProgramWith(program, start);
}

ProgramRun runProgramWith(const std::string& program, const ProgramStart& start) {
    const auto scratch = freshDirectory("run-" + program);
    const auto input = scratch / "keys", output = scratch / "out", errors = scratch / "err";
    std::ofstream(input, std::ios::binary) << start.keys;
    const auto executable = (buildDir() / program).string();
    // execv takes char pointers. The strings stay alive until execv, so the const_cast only adapts
    // the type.
    std::vector<char*> argv{const_cast<char*>(executable.c_str())};
    for (const auto& argument : start.arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // Exit code 126 reports a working directory that could not be entered or removed; 127
        // below reports a failed execv.
        if (::chdir(start.workDir.c_str()) != 0) ::_exit(126);
        if (start.workDirRemoved && ::rmdir(start.workDir.c_str()) != 0) ::_exit(126);
        ::setenv("VARNEL_UI", "script", 1);
        for (const auto& [name, value] : start.environment) ::setenv(name.c_str(), value.c_str(), 1);
        ::execv(executable.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ProgramRun run;
    // A child ended by a signal gets 128 plus the signal number, as shells report it.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readAll(output);
    run.err = readAll(errors);
    std::filesystem::remove_all(scratch);
    return run;
}

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

}  // namespace varnel::testing
