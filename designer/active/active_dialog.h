#pragma once
// The active design dialog: equal-value kind, the common value of every
// section and the amplification; then the solution of the section equations
// and the result screen, or the no-solution screen.

#include "designer/flow/design_state.h"

namespace varnel {

void ActiveDesign(Pc& pc, DesignState& state);

}  // namespace varnel
