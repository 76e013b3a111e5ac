#pragma once
// One design pass of the main loop: the order dialog, the prototype, the
// passive or active synthesis, and the closing prompt under the result.

#include "designer/flow/design_state.h"

namespace varnel {

// Writes the order texts and lets the user keep or change the estimate.
void orderDialog(Pc& pc, DesignState& state);

// Runs one pass from the order estimation to the closing prompt's answer.
void runDesignPass(Pc& pc, DesignState& state);

}  // namespace varnel
