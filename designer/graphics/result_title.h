#pragma once
// The large title line of both result screens, e.g. " Tchebychev  5th order
// low-pass", and the colours the rest of the screen is drawn in.

#include <string>

#include "designer/flow/design_state.h"

namespace varnel {

// The title text (UTF-8) for an approximation name, an order and a response
// name; "st", "nd", "rd" for orders 1 to 3, "th" for the others.
std::string resultTitleText(const std::string& approximationName, int order, const std::string& responseName);

// Writes the title centred on (312, 18) in size 2, red (blue on the
// monochrome EGA), on a light grey background; leaves blue, normal size and
// centred justification. Sets approximationName.
void DrawResultTitle(Pc& pc, DesignState& state, int order);

}  // namespace varnel
