#pragma once
// The menu after a result: enter the attenuations, the frequencies or the
// approximation again before the next pass, or quit.

#include "designer/flow/design_state.h"

namespace varnel {

// Clears the screen in white on black and ends the program.
[[noreturn]] void endDesigner(Pc& pc);

void changeMenu(Pc& pc, DesignState& state);

}  // namespace varnel
