#include "designer/graphics/active_sections.h"

#include "designer/graphics/schematic_symbols.h"

namespace varnel {
namespace {

using ElementSymbol = int (*)(Pc&, const PenPosition&, int);

// The element kinds of one response and the lengths that follow from them.
struct SectionSymbols {
    ElementSymbol series;
    ElementSymbol shunt;  // both the feedback element and the one to ground
    int pitchPx;          // room per order that centres the chain
    int feedbackLinePx;   // from the output stub back over the feedback element
};

constexpr int kFeedbackRisePx = 43;  // the feedback line above the branch stub
constexpr int kAmplifierLengthPx = 40;

// A 20-pixel wire whose end is stepped back to its middle, where the next
// element starts.
void tap(Pc& pc, PenPosition& pen) { pen.x = DrawWire(pc, pen, 20) - 10; }

// A series element followed by an element from its end to ground.
void seriesThenGround(Pc& pc, PenPosition& pen, const SectionSymbols& symbols, int index, int y0) {
    pen.x = symbols.series(pc, pen, index);
    pen.y = DrawBranchDown(pc, pen);
    pen.y = symbols.shunt(pc, pen, index);
    pen.y = DrawGround(pc, pen);
    pen.y = y0;
}

// A series element with the feedback element hanging from the feedback
// line down to the node behind it.
void seriesWithFeedback(Pc& pc, PenPosition& pen, const SectionSymbols& symbols, int index, int y0) {
    pen.x = symbols.series(pc, pen, index);
    pen.y = DrawBranchUp(pc, pen) - kFeedbackRisePx;
    pen.y = symbols.shunt(pc, pen, index);
    pen.y = y0;
}

// The op amp and its output, which runs up and back over the section to
// the top of the feedback element.
void amplifierWithFeedback(Pc& pc, PenPosition& pen, const SectionSymbols& symbols, int y0) {
    pen.x = DrawWire(pc, pen, 20);
    DrawAmplifier(pc, pen.x + kAmplifierLengthPx, y0);
    pen.x += kAmplifierLengthPx;
    pen.x = DrawWire(pc, pen, 10);
    pen.y = DrawBranchUp(pc, pen);
    const int lineY = pen.y - kFeedbackRisePx;
    pc.graphics.line(pen.x, pen.y, pen.x, lineY);
    pc.graphics.line(pen.x, lineY, pen.x - symbols.feedbackLinePx, lineY);
    pen.y += 10;
}

void drawSections(Pc& pc, PenPosition& pen, int sectionCount, int order, int x0, int y0,
                  const SectionSymbols& symbols) {
    pen.x = x0 - symbols.pitchPx * order;
    pen.y = y0;
    DrawTerminal(pc, pen.x - 14, pen.y);
    pc.graphics.line(pen.x - 10, pen.y, pen.x, pen.y);
    int next = order;       // index of the next element
    int remaining = order;  // order still to draw
    tap(pc, pen);
    for (int section = 0; section < sectionCount; ++section) {
        if (remaining == 3 || remaining == 5) {
            seriesThenGround(pc, pen, symbols, next, y0);
            --next;
            tap(pc, pen);
            --remaining;
        }
        seriesWithFeedback(pc, pen, symbols, next, y0);
        tap(pc, pen);
        --next;
        seriesThenGround(pc, pen, symbols, next, y0);
        --next;
        amplifierWithFeedback(pc, pen, symbols, y0);
        remaining -= 2;
    }
    pen.x = DrawWire(pc, pen, 20);
    DrawTerminal(pc, pen.x + 2, pen.y);
}

}  // namespace

void DrawLowPassSections(Pc& pc, PenPosition& pen, int sectionCount, int order, int x0, int y0) {
    drawSections(pc, pen, sectionCount, order, x0, y0, {DrawResistorHorizontal, DrawCapacitorVertical, 35, 126});
}

void DrawHighPassSections(Pc& pc, PenPosition& pen, int sectionCount, int order, int x0, int y0) {
    drawSections(pc, pen, sectionCount, order, x0, y0, {DrawCapacitorHorizontal, DrawResistorVertical, 43, 112});
}

}  // namespace varnel
