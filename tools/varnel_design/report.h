#pragma once
// The readable report of a design: the requirements, the estimated and the
// designed order, every element with its designator and value, and the
// terminations or the gain.

#include <string>
#include <vector>

#include "record/design_inputs.h"

namespace varnel::tools {

std::string designReport(const record::DesignInputs& inputs, const filter::Design& design);

// One line for every element beyond what can be bought (below 1 pH, 1 fF or
// 1 mohm, or above 1 kH, 1 F or 1 Gohm), "Warning: L1 = 17.00 kH is ...".
std::vector<std::string> valueWarnings(const filter::Design& design);

}  // namespace varnel::tools
