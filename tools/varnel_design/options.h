#pragma once
// The command line of varnel-design: every option with its range and
// default, read into a request. New options are declared here.

#include <string>
#include <variant>

#include "tools/varnel_design/request.h"

namespace varnel::tools {

// The run ends before any design: --help (status 0, the help on standard
// output) or a usage error (status 2, one line for standard error).
struct EarlyEnd {
    int status = 0;
    std::string text;
};

std::variant<Request, EarlyEnd> parseCommandLine(int argc, char** argv);

// designer's result picture exists only for the families designer draws:
// the one-line refusal of --picture or --obr for the others, else "".
std::string pictureRefused(const std::vector<OutputRequest>& outputs, const record::DesignInputs& inputs);

}  // namespace varnel::tools
