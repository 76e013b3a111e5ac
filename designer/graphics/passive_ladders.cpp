#include "designer/graphics/passive_ladders.h"

#include "designer/graphics/schematic_symbols.h"

namespace varnel {
namespace {

using ElementSymbol = int (*)(Pc&, const PenPosition&, int);

// Room per order that centres the ladder on its reference point.
constexpr int kLowHighPitchPx = 15;
constexpr int kBandPassPitchPx = 25;
constexpr int kBandRejectPitchPx = 20;

// The kinds of the series and the shunt elements of a low-pass or
// high-pass ladder, and the lead-in before a first series element.
struct SingleLadderSymbols {
    ElementSymbol series;
    ElementSymbol shunt;
    int leadInPx;
};

// The ladder starts left of the reference point by the room of its elements.
void startLadder(PenPosition& pen, int order, int pitchPx, int x0, int y0) {
    pen.x = x0 - pitchPx * order;
    pen.y = y0;
}

// The input terminal with the wire from it to the pen.
void drawInput(Pc& pc, const PenPosition& pen, int terminalOffsetPx, int wireOffsetPx) {
    DrawTerminal(pc, pen.x - terminalOffsetPx, pen.y);
    pc.graphics.line(pen.x - wireOffsetPx, pen.y, pen.x, pen.y);
}

void drawOutput(Pc& pc, PenPosition& pen, int y0, int wirePx) {
    pen.y = y0;
    pen.x = DrawWire(pc, pen, wirePx);
    DrawTerminal(pc, pen.x + 2, y0);
}

// A wire whose end is stepped back so that the next piece starts inside it.
void wireSteppedBack(Pc& pc, PenPosition& pen, int lengthPx, int backPx) {
    pen.x = DrawWire(pc, pen, lengthPx) - backPx;
}

// A branch hanging from the middle of a 20-pixel wire on the signal line.
void shuntTap(Pc& pc, PenPosition& pen) {
    wireSteppedBack(pc, pen, 20, 10);
    pen.y = DrawBranchDown(pc, pen);
}

// A vertical element on the pen ending in a ground bar.
void hangToGround(Pc& pc, PenPosition& pen, ElementSymbol element, int index) {
    pen.y = element(pc, pen, index);
    pen.y = DrawGround(pc, pen);
}

void drawSingleLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0,
                      const SingleLadderSymbols& symbols) {
    const int n = shape.order;
    startLadder(pen, n, kLowHighPitchPx, x0, y0);
    drawInput(pc, pen, 14, 10);
    int i = 1;
    if (shape.form == filter::LadderForm::T) {
        pen.x -= 15;
        pen.x = DrawWire(pc, pen, symbols.leadInPx);
        pen.x = symbols.series(pc, pen, 1);
        i = 2;
    }
    while (i < n) {
        shuntTap(pc, pen);
        hangToGround(pc, pen, symbols.shunt, i);
        pen.x += 10;
        pen.y = y0;
        ++i;
        pen.x = symbols.series(pc, pen, i);
        ++i;
    }
    if (i == n) {
        shuntTap(pc, pen);
        hangToGround(pc, pen, symbols.shunt, i);
    }
    drawOutput(pc, pen, y0, 20);
}

// A node under the signal line with a 30-pixel bar from which the inductor
// (left) and the capacitor (right) of a band-pass shunt arm hang to ground.
// The pen ends at the capacitor's ground bar, 15 pixels right of the node.
void bandPassShuntArm(Pc& pc, PenPosition& pen, int index) {
    const int top = pen.y;
    DrawNode(pc, pen.x, pen.y);
    pen.x -= 15;
    pc.graphics.line(pen.x, pen.y, pen.x + 30, pen.y);
    hangToGround(pc, pen, DrawInductorVertical, index);
    pen.x += 30;
    pen.y = top;
    hangToGround(pc, pen, DrawCapacitorVertical, index);
}

// Series arm of a band-pass: capacitor and inductor in line.
void bandPassSeriesArm(Pc& pc, PenPosition& pen, int index) {
    pen.x = DrawCapacitorHorizontal(pc, pen, index);
    pen.x = DrawInductorHorizontal(pc, pen, index);
}

// Series arm of a band-reject, starting on the signal line: the inductor on
// the upper rail and the capacitor on the lower rail between two bars.
void bandRejectSeriesArm(Pc& pc, PenPosition& pen, int index) {
    const int y0 = pen.y;
    pen.y = DrawNodeThrough(pc, pen);
    DrawInductorHorizontal(pc, pen, index);
    pen.y = y0 + 20;
    pen.x = DrawCapacitorHorizontal(pc, pen, index);
    pen.y = y0;
    DrawNodeThrough(pc, pen);
    pen.y = y0;
}

// Shunt arm of a band-reject: inductor and capacitor in one string to ground.
void bandRejectShuntArm(Pc& pc, PenPosition& pen, int index) {
    pen.y = DrawBranchDown(pc, pen);
    pen.y = DrawInductorVertical(pc, pen, index);
    hangToGround(pc, pen, DrawCapacitorVertical, index);
}

}  // namespace

void DrawLowPassLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0) {
    drawSingleLadder(pc, pen, shape, x0, y0, {DrawInductorHorizontal, DrawCapacitorVertical, 22});
}

void DrawHighPassLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0) {
    drawSingleLadder(pc, pen, shape, x0, y0, {DrawCapacitorHorizontal, DrawInductorVertical, 20});
}

void DrawBandPassLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0) {
    const int n = shape.order;
    startLadder(pen, n, kBandPassPitchPx, x0, y0);
    drawInput(pc, pen, 30, 28);
    int i = 1;
    if (shape.form == filter::LadderForm::T) {
        pen.x -= 15;
        pen.x = DrawWire(pc, pen, 20);
        bandPassSeriesArm(pc, pen, 1);
        pc.graphics.line(pen.x, pen.y, pen.x + 10, pen.y);
        pen.x += 10;
        i = 2;
    }
    while (i < n) {
        shuntTap(pc, pen);
        bandPassShuntArm(pc, pen, i);
        ++i;
        pen.y = y0;
        pen.x -= 4;
        bandPassSeriesArm(pc, pen, i);
        pen.x = DrawWire(pc, pen, 15);
        ++i;
    }
    if (i == n) {
        wireSteppedBack(pc, pen, 40, 20);
        pen.y = DrawBranchDown(pc, pen);
        bandPassShuntArm(pc, pen, i);
        pen.x -= 15;
    }
    drawOutput(pc, pen, y0, 40);
}

void DrawBandRejectLadder(Pc& pc, PenPosition& pen, const LadderShape& shape, int x0, int y0) {
    const int n = shape.order;
    startLadder(pen, n, kBandRejectPitchPx, x0, y0);
    drawInput(pc, pen, 30, 28);
    int i = 1;
    if (shape.form == filter::LadderForm::T) {
        pen.x -= 15;
        pen.x = DrawWire(pc, pen, 20);
        bandRejectSeriesArm(pc, pen, 1);
        i = 2;
    }
    while (i < n) {
        wireSteppedBack(pc, pen, 20, 10);
        wireSteppedBack(pc, pen, 40, 20);
        bandRejectShuntArm(pc, pen, i);
        ++i;
        pen.y = y0;
        pen.x = DrawWire(pc, pen, 20);
        bandRejectSeriesArm(pc, pen, i);
        ++i;
    }
    if (i == n) {
        wireSteppedBack(pc, pen, 40, 10);
        bandRejectShuntArm(pc, pen, i);
    }
    drawOutput(pc, pen, y0, 40);
}

}  // namespace varnel
