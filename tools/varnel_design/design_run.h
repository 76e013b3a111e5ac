#pragma once
// One run of varnel-design after its command line is read: the inputs (from
// the options or a record), the design, and every output asked for.

#include "tools/varnel_design/request.h"

namespace varnel::tools {

// The exit status: 0 done, 1 the design or an output failed (one line on
// standard error, no file written).
int runDesign(const Request& request);

}  // namespace varnel::tools
