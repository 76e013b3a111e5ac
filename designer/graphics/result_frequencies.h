#pragma once
// The band edges at the right of both result screens.

#include "designer/flow/design_state.h"

namespace varnel {

// "f1 = " with f1 and the frequency unit, and so on for the first `count`
// edges (2 or 4), left-aligned one under the other from (450, 270), as the
// design used them.
void DrawEdgeFrequencies(Pc& pc, const DesignState& state, int count);

}  // namespace varnel
