#pragma once
// Runs a shell command line as a user would type it.

#include <string>

namespace varnel::testing {

struct CommandRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `command` with /bin/sh, standard input from /dev/null.
CommandRun runShell(const std::string& command);

// Quotes text as one word for the shell.
std::string shellWord(const std::string& text);

}  // namespace varnel::testing
