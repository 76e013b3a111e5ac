#pragma once
// Front-ends that need large libraries (the terminal's and the window's) are
// built as modules and loaded only when chosen, so that a scripted run starts
// as fast as a plain program.

#include <memory>
#include <string>

#include "platform/front_end.h"

namespace varnel::platform {

struct FrontEndChoice {
    std::unique_ptr<FrontEnd> frontEnd;
    std::string error;  // one line, when no front-end could be made
    int errorStatus = 2;
};

// `kind` is "terminal", "window" or "script".
FrontEndChoice makeFrontEnd(const std::string& kind, const std::string& programName);

}  // namespace varnel::platform
