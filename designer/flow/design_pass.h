#pragma once
// One design pass of the main loop: the order dialog, the passive or active
// synthesis with its result screen, and the closing prompt under the result.

#include "designer/flow/design_state.h"

namespace varnel {

// Writes the order texts for the estimated order and lets the user keep it
// or type another; returns the order of the design.
int chooseOrder(Pc& pc, DesignState& state, int estimatedOrder);

enum class PassEnd { ResultShown, NoSolution, Unrealisable };

// Runs one pass from the order estimation to the result screen, to the
// active no-solution screen answered with Proceed, or to the passive screen
// of an unrealisable ladder answered with Change requirements.
PassEnd runDesignPass(Pc& pc, DesignState& state);

enum class ClosingChoice { Save, Change, Quit };

// "Save on disk / Change requirements / Quit" under the result; Save stores
// the picture before it returns.
ClosingChoice closingPrompt(Pc& pc, DesignState& state);

}  // namespace varnel
