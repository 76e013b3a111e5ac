#include "designer/graphics/result_screens.h"

#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/passive_ladders.h"
#include "designer/graphics/result_frequencies.h"
#include "designer/graphics/result_title.h"
#include "designer/graphics/value_label.h"
#include "designer/passive/element_values.h"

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

using LadderDrawing = void (*)(Pc&, DesignState&, int, int);

struct LadderLayout {
    LadderDrawing draw;
    int x0, y0;
    int listingTopY;
    bool pairs;
};

LadderLayout layoutFor(ResponseType response) {
    switch (response) {
        case 'H':
            return {DrawHighPassLadder, 320, 150, 260, false};
        case 'P':
            return {DrawBandPassLadder, 300, 140, 260, true};
        case 'Z':
            return {DrawBandRejectLadder, 300, 125, 270, true};
        default:
            return {DrawLowPassLadder, 320, 150, 260, false};
    }
}

void drawImpedances(Pc& pc, const DesignState& state) {
    pc.graphics.outTextXY(140, kImpedanceRowY, "Rin = " + formatFixed(state.passive.sourceImpedance, 6, 3));
    pc.graphics.setTextJustify(HorizontalJustify::Right, VerticalJustify::Centre);
    pc.graphics.outTextXY(540, kImpedanceRowY, "Rout = " + formatFixed(state.passive.loadImpedance, 6, 3));
}

// Two columns, odd elements left and even ones right: after each element the
// pen moves one column right and back up by what it wrote, or, past the
// right column, returns to the left column below.
void listElements(Pc& pc, DesignState& state, const LadderLayout& layout) {
    PenPosition& pen = state.pen;
    pen.x = kLeftColumnX;
    pen.y = layout.listingTopY;
    for (int i = 1; i <= state.order; ++i) {
        const PassiveElement element = PassiveElementValues(state, i);
        int writtenPx = kLabelLinePx;
        if (layout.pairs) {
            pen.y += kPairGapPx;
            DrawValueLabel(pc, pen, 'L', i, element.inductance);
            DrawValueLabel(pc, pen, 'C', i, element.capacitance);
            writtenPx = kPairGapPx + 2 * kLabelLinePx;
        } else {
            DrawValueLabel(pc, pen, element.letter, i, element.value);
        }
        pen.x += kColumnStepPx;
        if (pen.x <= kLastColumnX)
            pen.y -= writtenPx;
        else
            pen.x = kLeftColumnX;
    }
}

}  // namespace

void ShowPassiveResult(Pc& pc, DesignState& state) {
    switchScreen(pc, state, 'G');
    DrawResultTitle(pc, state);
    drawImpedances(pc, state);
    const LadderLayout layout = layoutFor(state.responseType);
    layout.draw(pc, state, layout.x0, layout.y0);
    listElements(pc, state, layout);
    const bool fourEdges = state.responseType == 'P' || state.responseType == 'Z';
    DrawEdgeFrequencies(pc, state, fourEdges ? 4 : 2);
    state.redesignPending = false;
}

}  // namespace varnel
