#pragma once
// The readable report of a design: the requirements, the estimated and the
// designed order, every element with its designator and value, and the
// terminations or the gain.

#include <string>

#include "designer/record/design_inputs.h"

namespace varnel::tools {

std::string designReport(const record::DesignInputs& inputs, const filter::Design& design);

}  // namespace varnel::tools
