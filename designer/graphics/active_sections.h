#pragma once
// The schematics of the chains of Sallen-Key sections, from the input
// terminal to the output terminal, elements numbered from `order` at the
// input down to 1 at the output; an odd order begins with a first-order RC
// section in front of the first op amp. (x0, y0) places the chain, y0 being
// the height of the signal line; the pen is moved.

#include "designer/flow/design_state.h"

namespace varnel {

// Series resistors, capacitors in feedback and to ground.
void DrawLowPassSections(Pc& pc, PenPosition& pen, int sectionCount, int order, int x0, int y0);
// Series capacitors, resistors in feedback and to ground.
void DrawHighPassSections(Pc& pc, PenPosition& pen, int sectionCount, int order, int x0, int y0);

}  // namespace varnel
