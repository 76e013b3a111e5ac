/*
 * Draws the passive result screen. It switches to a fresh graphics screen, then draws the title
 * and the source and load impedances. It picks the ladder drawing and its placement by response
 * and draws the schematic. It then lists the element values in two columns under the schematic and
 * the band edges at the right. The ladder order is the number of elements. state.pen is shared:
 * the ladder drawing leaves it wherever the output terminal ends, and listElements then sets it to
 * its own start.
 */
#include "designer/graphics/result_screens.h"

#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/passive_ladders.h"
#include "designer/graphics/result_frequencies.h"
#include "designer/graphics/result_title.h"
#include "designer/graphics/value_label.h"

namespace varnel {
namespace {

using platform::HorizontalJustify;
using platform::VerticalJustify;

constexpr int kImpedanceRowY = 55;
constexpr int kLeftColumnX = 30;
constexpr int kColumnStepPx = 220;
constexpr int kLastColumnX = 320;  // a column further right wraps the listing
constexpr int kLabelLinePx = 12;
constexpr int kPairGapPx = 4;

using LadderDrawing = void (*)(Pc&, PenPosition&, const LadderShape&, int, int);

// How a response's ladder is placed: the drawing function, its reference point (y0 is the signal
// line), the top row of the listing, and whether each element is listed as an L and C pair.
struct LadderLayout {
    LadderDrawing draw;
    int x0, y0;
    int listingTopY;
    bool pairs;
};

// Low-pass and high-pass share one placement; band-pass sits 20 pixels further left and 10 higher.
// Band-reject, and any value outside the switch, falls through to the last layout, which lists
// from row 270.
LadderLayout layoutFor(filter::Response response) {
    switch (response) {
        case filter::Response::LowPass: return {DrawLowPassLadder, 320, 150, 260, false};
        case filter::Response::HighPass: return {DrawHighPassLadder, 320, 150, 260, false};
        case filter::Response::BandPass: return {DrawBandPassLadder, 300, 140, 260, true};
        case filter::Response::BandReject: break;
    }
    return {DrawBandRejectLadder, 300, 125, 270, true};
}

// The letter of a single element: L or C.
char letterOf(const filter::LadderElement& element) {
    return element.kind == filter::LadderElementKind::Inductor ? 'L' : 'C';
}

// Pairs with letterOf: the inductance for an inductor, the capacitance for anything else.
Real valueOf(const filter::LadderElement& element) {
    return element.kind == filter::LadderElementKind::Inductor ? element.inductanceHenry : element.capacitanceFarad;
}

void drawImpedances(Pc& pc, const filter::Ladder& ladder) {
    pc.graphics.outTextXY(140, kImpedanceRowY, "Rin = " + formatFixed(ladder.sourceOhm, 6, 3));
    // Rin uses the centred justification DrawResultTitle left; Rout is right-aligned so that it
    // ends at x 540.
    pc.graphics.setTextJustify(HorizontalJustify::Right, VerticalJustify::Centre);
    pc.graphics.outTextXY(540, kImpedanceRowY, "Rout = " + formatFixed(ladder.loadOhm, 6, 3));
}

// Two columns, odd elements left and even ones right: after each element the
// pen moves one column right and back up by what it wrote, or, past the
// right column, returns to the left column below.
void listElements(Pc& pc, PenPosition& pen, const filter::Ladder& ladder, const LadderLayout& layout) {
    pen.x = kLeftColumnX;
    pen.y = layout.listingTopY;
    for (const filter::LadderElement& element : ladder.elements) {
        // The label number comes from the element's own index, not from its position in the list.
        const int i = element.index;
        int writtenPx = kLabelLinePx;
        if (layout.pairs) {
            pen.y += kPairGapPx;
            DrawValueLabel(pc, pen, 'L', i, element.inductanceHenry);
            DrawValueLabel(pc, pen, 'C', i, element.capacitanceFarad);
            // Matches the 4-pixel gap plus the two 12-pixel steps of DrawValueLabel, so
            // subtracting it puts pen.y back at the row's start.
            writtenPx = kPairGapPx + 2 * kLabelLinePx;
        } else {
            DrawValueLabel(pc, pen, letterOf(element), i, valueOf(element));
        }
        pen.x += kColumnStepPx;
        // Single labels from (30, 260): the first is written at y 260, then x becomes 250 and y
        // goes back to 260. The second is written at (250, 260); x would become 470, past 320, so
        // x returns to 30 and the next row starts at y 272.
        if (pen.x <= kLastColumnX)
            pen.y -= writtenPx;
        else
            pen.x = kLeftColumnX;
    }
}

}  // namespace

void ShowPassiveResult(Pc& pc, DesignState& state, const filter::Ladder& ladder) {
    // The element count is the order shown in the title and given to the ladder drawing.
    const int order = static_cast<int>(ladder.elements.size());
    switchScreen(pc, state, 'G');
    DrawResultTitle(pc, state, order);
    drawImpedances(pc, ladder);
    const LadderLayout layout = layoutFor(ladder.response);
    // Moves state.pen; listElements sets the pen again before writing.
    layout.draw(pc, state.pen, {order, ladder.form}, layout.x0, layout.y0);
    listElements(pc, state.pen, ladder, layout);
    // Four band edges for responses where hasFourEdges holds, otherwise two.
    DrawEdgeFrequencies(pc, state, hasFourEdges(ladder.response) ? 4 : 2);
}

}  // namespace varnel
