#pragma once
// The symbols the schematics are drawn from. Each works around the pen
// position: it draws its symbol anchored there in the current colour, labels
// the element with its letter and index, and returns the coordinate where
// the next symbol starts. The caller stores that coordinate into the pen;
// the symbols never move it themselves. Every symbol that writes text leaves
// the justification centred both ways.

#include "designer/flow/design_state.h"

namespace varnel {

// Connection pieces.
void DrawNode(Pc& pc, int px, int py);      // junction dot, radius 1, thick
void DrawTerminal(Pc& pc, int px, int py);  // terminal ring, radius 2
int DrawWire(Pc& pc, const PenPosition& pen, int length);  // returns x + length
int DrawBranchDown(Pc& pc, const PenPosition& pen);        // returns y + 10
int DrawBranchUp(Pc& pc, const PenPosition& pen);          // returns y - 10
int DrawNodeThrough(Pc& pc, const PenPosition& pen);       // returns y - 20
int DrawGround(Pc& pc, const PenPosition& pen);            // returns y
// The op-amp triangle with its output tip at (px, py).
void DrawAmplifier(Pc& pc, int px, int py);

// Elements; the horizontal ones return the new x, the vertical ones the new y.
int DrawInductorHorizontal(Pc& pc, const PenPosition& pen, int index);  // x + 33
int DrawInductorVertical(Pc& pc, const PenPosition& pen, int index);    // y + 53
int DrawCapacitorHorizontal(Pc& pc, const PenPosition& pen, int index);  // x + 33
int DrawCapacitorVertical(Pc& pc, const PenPosition& pen, int index);    // y + 53
int DrawResistorHorizontal(Pc& pc, const PenPosition& pen, int index);   // x + 46
int DrawResistorVertical(Pc& pc, const PenPosition& pen, int index);     // y + 43

}  // namespace varnel
