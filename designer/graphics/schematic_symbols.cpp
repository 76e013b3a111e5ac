/*
 * Draws the schematic pieces with line, circle and arc calls on pc.graphics. Each returns the
 * coordinate just past what it drew, and the caller chains these into the pen. Element labels go
 * through drawElementLabel. It sets the wanted horizontal justification, writes the label and then
 * puts both directions back to centred. Every symbol that switches to thick lines puts normal
 * width back before it returns.
 */
#include "designer/graphics/schematic_symbols.h"

#include <string>

namespace varnel {
namespace {

using platform::HorizontalJustify;
using platform::LineWidth;
using platform::VerticalJustify;

// The element letter and index, e.g. "C12", with its anchor at (x, y).
void drawElementLabel(Pc& pc, int x, int y, char letter, int index, HorizontalJustify horizontal) {
    pc.graphics.setTextJustify(horizontal, VerticalJustify::Centre);
    pc.graphics.outTextXY(x, y, letter + std::to_string(index));
    // Restoring centred justification here is what lets callers rely on it after any element
    // symbol.
    pc.graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
}

}  // namespace

void DrawNode(Pc& pc, int px, int py) {
    // The thick style only gives the junction dot its weight; normal width is restored so later
    // wires stay thin.
    pc.graphics.setLineStyle(LineWidth::Thick);
    pc.graphics.circle(px, py, 1);
    pc.graphics.setLineStyle(LineWidth::Normal);
}

void DrawTerminal(Pc& pc, int px, int py) { pc.graphics.circle(px, py, 2); }

int DrawWire(Pc& pc, const PenPosition& pen, int length) {
    pc.graphics.line(pen.x, pen.y, pen.x + length, pen.y);
    return pen.x + length;
}

int DrawBranchDown(Pc& pc, const PenPosition& pen) {
    // A 10-pixel drop with the junction dot at its top, where it meets the signal line.
    pc.graphics.line(pen.x, pen.y, pen.x, pen.y + 10);
    DrawNode(pc, pen.x, pen.y);
    return pen.y + 10;
}

int DrawBranchUp(Pc& pc, const PenPosition& pen) {
    pc.graphics.line(pen.x, pen.y, pen.x, pen.y - 10);
    // Besides the 10-pixel rise, a 5-pixel stub goes right from the dot.
    pc.graphics.line(pen.x, pen.y, pen.x + 5, pen.y);
    DrawNode(pc, pen.x, pen.y);
    return pen.y - 10;
}

int DrawNodeThrough(Pc& pc, const PenPosition& pen) {
    // A 40-pixel bar centred on the pen. It returns the top end so the caller can draw the upper
    // rail there; bandRejectSeriesArm puts the lower rail at y + 20.
    pc.graphics.line(pen.x, pen.y - 20, pen.x, pen.y + 20);
    DrawNode(pc, pen.x, pen.y);
    return pen.y - 20;
}

int DrawGround(Pc& pc, const PenPosition& pen) {
    pc.graphics.setLineStyle(LineWidth::Thick);
    pc.graphics.line(pen.x - 5, pen.y, pen.x + 5, pen.y);
    pc.graphics.setLineStyle(LineWidth::Normal);
    // A ground bar ends a branch, so the y it returns is unchanged.
    return pen.y;
}

void DrawAmplifier(Pc& pc, int px, int py) {
    auto& graphics = pc.graphics;
    // The back side of the triangle stands 40 pixels left of the tip and spans 20 pixels above and
    // below it; the two slanted sides meet at the tip.
    graphics.line(px - 40, py + 20, px - 40, py - 20);
    graphics.line(px - 40, py + 20, px, py);
    graphics.line(px - 40, py - 20, px, py);
    graphics.setTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
    // The "+A" mark is centred 25 pixels left of the tip, inside the triangle.
    graphics.outTextXY(px - 25, py, "+A");
}

int DrawInductorHorizontal(Pc& pc, const PenPosition& pen, int index) {
    const int x = pen.x, y = pen.y;
    // Three turns, each an upper loop and the lower return into the next.
    for (int j = 0; j < 3; ++j) {
        // Loops of radius 10 step 8 pixels along the signal line. Upper arcs are centred on x + 8j
        // and lower arcs on x + 16 + 8j.
        pc.graphics.arc(x + 8 * j, y, 330, 60, 10);
        pc.graphics.arc(x + 16 + 8 * j, y, 110, 210, 10);
    }
    pc.graphics.arc(x + 10, y, 120, 170, 10);
    // This arc starts at angle 0, i.e. at x + 33 on the line, which is the end point returned.
    pc.graphics.arc(x + 23, y, 0, 70, 10);
    // The label is centred 18 pixels above the coil.
    drawElementLabel(pc, x + 18, y - 18, 'L', index, HorizontalJustify::Centre);
    return x + 33;
}

int DrawInductorVertical(Pc& pc, const PenPosition& pen, int index) {
    const int x = pen.x, y = pen.y;
    for (int j = 0; j < 3; ++j) {
        pc.graphics.arc(x, y + 20 + 10 * j, 60, 160, 10);
        pc.graphics.arc(x, y + 4 + 10 * j, 200, 300, 10);
    }
    pc.graphics.arc(x, y + 33, 210, 270, 10);
    // Centred 10 below the pen, this arc reaches up to the pen itself at angle 90.
    pc.graphics.arc(x, y + 10, 90, 162, 10);
    drawElementLabel(pc, x - 11, y + 22, 'L', index, HorizontalJustify::Right);
    // The last loop ends 10 below its centre at y + 43; a 10-pixel lead carries the symbol on to y
    // + 53.
    pc.graphics.line(x, y + 43, x, y + 53);
    return y + 53;
}

int DrawCapacitorHorizontal(Pc& pc, const PenPosition& pen, int index) {
    const int x = pen.x, y = pen.y;
    auto& graphics = pc.graphics;
    // Leads run 0 to 14 and 20 to 32; the plates stand at x + 14 and x + 20, each 20 pixels tall.
    graphics.line(x, y, x + 14, y);
    graphics.line(x + 20, y, x + 32, y);
    graphics.line(x + 14, y + 10, x + 14, y - 10);
    graphics.line(x + 20, y + 10, x + 20, y - 10);
    // The label is right-aligned to end at x + 25, 15 pixels above the plates.
    drawElementLabel(pc, x + 25, y - 15, 'C', index, HorizontalJustify::Right);
    return x + 33;
}

int DrawCapacitorVertical(Pc& pc, const PenPosition& pen, int index) {
    const int x = pen.x, y = pen.y;
    auto& graphics = pc.graphics;
    // A lead runs down to the first plate at y + 22, and the second plate at y + 27 leads on to y
    // + 53.
    graphics.line(x, y, x, y + 22);
    graphics.line(x, y + 27, x, y + 53);
    graphics.line(x - 10, y + 22, x + 10, y + 22);
    graphics.line(x - 10, y + 27, x + 10, y + 27);
    drawElementLabel(pc, x - 2, y + 35, 'C', index, HorizontalJustify::Right);
    return y + 53;
}

int DrawResistorHorizontal(Pc& pc, const PenPosition& pen, int index) {
    const int x = pen.x, y = pen.y;
    auto& graphics = pc.graphics;
    // The body is a 22 by 10 box from x + 10 to x + 32 with leads on both sides; the label goes 15
    // below.
    graphics.line(x + 5, y, x + 10, y);
    graphics.line(x + 32, y, x + 43, y);
    graphics.line(x + 10, y + 5, x + 10, y - 5);
    graphics.line(x + 32, y + 5, x + 32, y - 5);
    graphics.line(x + 10, y + 5, x + 32, y + 5);
    graphics.line(x + 10, y - 5, x + 32, y - 5);
    drawElementLabel(pc, x + 30, y + 15, 'R', index, HorizontalJustify::Right);
    return x + 46;
}

int DrawResistorVertical(Pc& pc, const PenPosition& pen, int index) {
    const int x = pen.x, y = pen.y;
    auto& graphics = pc.graphics;
    // Leads run 0 to 8 and 35 to 43, and the 8-pixel-wide body lies between them; the returned y
    // is the lower lead's end.
    graphics.line(x, y, x, y + 8);
    graphics.line(x, y + 35, x, y + 43);
    graphics.line(x - 4, y + 8, x + 4, y + 8);
    graphics.line(x - 4, y + 35, x + 4, y + 35);
    graphics.line(x - 4, y + 8, x - 4, y + 35);
    graphics.line(x + 4, y + 35, x + 4, y + 8);
    drawElementLabel(pc, x - 7, y + 23, 'R', index, HorizontalJustify::Right);
    return y + 43;
}

}  // namespace varnel
