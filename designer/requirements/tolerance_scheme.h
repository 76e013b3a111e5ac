#pragma once
// The character-graphics tolerance scheme of the requirements screen and the
// entry of the two attenuations on it.

#include "designer/flow/design_state.h"

namespace varnel {

// Shaded wall primitives; the cursor is their origin.
void horizontalWall(Pc& pc, int length);
void verticalWall(Pc& pc, int length);

// Clears the screen and draws the scheme of the state's response type.
void drawToleranceScheme(Pc& pc, const DesignState& state);

// Asks the pass-band and stop-band attenuations on the drawn scheme.
void enterAttenuations(Pc& pc, DesignState& state);

}  // namespace varnel
