/*
 * Runs a command line through the shell with its output caught in files, and quotes text so the
 * shell reads it as one word. runShell makes a scratch directory, wraps the command in a brace
 * group that reads /dev/null and writes standard output and errors into two files there, reads
 * both files back and removes the directory.
 */
#include "tests/packaging/shell_command.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/program_run.h"

namespace varnel::testing {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

}  // namespace

CommandRun runShell(const std::string& command) {
    const auto scratch = freshDirectory("shell");
    const auto out = scratch / "out", err = scratch / "err";
    // The newline before the closing brace ends the command even when it ends in a shell comment
    // or has no semicolon, so the brace is never swallowed.
    const int status = std::system(
        ("{ " + command + "\n} </dev/null >" + shellWord(out.string()) + " 2>" + shellWord(err.string())).c_str());
    if (status == -1) throw std::runtime_error("the shell cannot be started");
    CommandRun run;
    // std::system gives a wait status. A shell ended by a signal is reported as 128 plus the
    // signal, as shells do.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = readAll(out);
    run.err = readAll(err);
    std::filesystem::remove_all(scratch);
    return run;
}

std::string shellWord(const std::string& text) {
    std::string word = "'";
    // Each quote closes the quoted word, adds an escaped quote and reopens the word, so it's
    // becomes 'it'\''s'.
    for (const char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

}  // namespace varnel::testing
