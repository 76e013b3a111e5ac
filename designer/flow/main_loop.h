#pragma once
// The main program of designer: start-up, the title screen, the requirements
// and the design passes.

#include "designer/flow/design_state.h"

namespace varnel {

void runDesigner(Pc& pc, DesignState& state);

}  // namespace varnel
