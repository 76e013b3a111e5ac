#pragma once
// The first screen: the banner, and the choice of filter kind, approximation
// and response type.

#include "designer/flow/design_state.h"

namespace varnel {

// Asks "Proceed / Repeat" at column 30, row 24; P leaves 'P' in stateCode, R 'O'.
void proceedOrRepeat(Pc& pc, DesignState& state);

// Shows the title screen once, asks the three choices and the Proceed / Repeat
// question, and sets maxOrder.
void showTitleScreen(Pc& pc, DesignState& state);

}  // namespace varnel
