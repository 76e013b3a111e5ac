#pragma once
// The schematics of the four LC ladders of a given order and form (T begins
// with a series arm, Pi with a shunt arm), from the input terminal to the
// output terminal. Each moves the pen; (x0, y0) places the ladder, y0 being
// the height of the signal line.

#include "designer/flow/design_state.h"

namespace varnel {

struct LadderShape {
    int order = 1;
    filter::LadderForm form = filter::LadderForm::T;
};

// Series inductors, shunt capacitors.
void DrawLowPassLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0);
// Series capacitors, shunt inductors.
void DrawHighPassLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0);
// Series arms C then L in line; shunt arms L and C side by side to ground.
void DrawBandPassLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0);
// Series arms L over C between two bars; shunt arms L and C in one string
// to ground.
void DrawBandRejectLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0);

}  // namespace varnel
