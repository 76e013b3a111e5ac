#pragma once
// The first screen: the banner, and the choice of filter kind, approximation
// and response type.

#include "designer/flow/design_state.h"

namespace varnel {

enum class ProceedAnswer { Proceed, Repeat };

// Asks "Proceed / Repeat" at column 30, row 24.
ProceedAnswer proceedOrRepeat(Pc& pc);

// Shows the title screen once and asks the three choices and the Proceed /
// Repeat question.
ProceedAnswer showTitleScreen(Pc& pc, DesignState& state);

}  // namespace varnel
