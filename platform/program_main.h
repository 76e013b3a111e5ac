#pragma once
// The common start and end of both programs: the command line, the choice of
// front-end, and every way a run can end.

#include <functional>
#include <string>

namespace varnel::platform {

class Pc;

struct ProgramInfo {
    std::string name;         // "designer"
    std::string description;  // one line for --help
    std::string settings;     // extra lines of --help about the program's own settings
};

// Runs `body` on a substitute PC presented by the chosen front-end and returns
// the exit status.
int runProgram(int argc, char** argv, const ProgramInfo& info, const std::function<void(Pc&)>& body);

}  // namespace varnel::platform
