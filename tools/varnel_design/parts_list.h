#pragma once
// The parts list: one CSV row per element, designator, value in base units
// at full precision, unit, and the element's place in the circuit.

#include <string>

#include "varnel/filter/design.h"

namespace varnel::tools {

std::string partsList(const filter::Design& design);

}  // namespace varnel::tools
