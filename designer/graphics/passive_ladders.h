#pragma once
// The schematics of the four LC ladders, from the input terminal to the
// output terminal. Each reads order and configuration ('T' begins with a
// series arm, 'P' with a shunt arm) and moves the pen; (x0, y0) places the
// ladder, y0 being the height of the signal line.

#include "designer/flow/design_state.h"

namespace varnel {

// Series inductors, shunt capacitors.
void DrawLowPassLadder(Pc& pc, DesignState& state, int x0, int y0);
// Series capacitors, shunt inductors.
void DrawHighPassLadder(Pc& pc, DesignState& state, int x0, int y0);
// Series arms C then L in line; shunt arms L and C side by side to ground.
void DrawBandPassLadder(Pc& pc, DesignState& state, int x0, int y0);
// Series arms L over C between two bars; shunt arms L and C in one string
// to ground.
void DrawBandRejectLadder(Pc& pc, DesignState& state, int x0, int y0);

}  // namespace varnel
