#pragma once
// One run of varnel-design for an active cascade: the design, its analysis
// when asked for, and every output.

#include "tools/varnel_design/request.h"

namespace varnel::tools {

// The exit status as runDesign's.
int runCascade(const Request& request);

}  // namespace varnel::tools
