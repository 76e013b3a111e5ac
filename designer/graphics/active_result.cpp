#include "designer/graphics/result_screens.h"

#include <cmath>
#include <numbers>

#include "designer/active/active_element_values.h"
#include "designer/active/section_equations.h"
#include "designer/graphics/active_sections.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/result_frequencies.h"
#include "designer/graphics/result_title.h"
#include "designer/graphics/value_label.h"

namespace varnel {
namespace {

constexpr int kGainRowY = 55;
constexpr int kFirstListingRowY = 260;
constexpr int kSolvedColumnX = 30;
constexpr int kEqualColumnX = 250;
constexpr int kLabelLinePx = 12;

// The chain's gain in dB: every op amp amplifies by A.
Real overallGainDb(Real amplification, int sectionCount) {
    Real gain = 1;
    for (int k = 0; k < sectionCount; ++k) gain *= amplification;
    return std::log(gain) * (20 / std::numbers::ln10);
}

void drawGains(Pc& pc, const DesignState& state, int sectionCount) {
    const Real amplification = state.active.amplification;
    pc.graphics.outTextXY(190, kGainRowY, "A = " + formatFixed(amplification, 7, 3));
    pc.graphics.outTextXY(
        400, kGainRowY,
        "Overall gain is " + formatFixed(overallGainDb(amplification, sectionCount), 5, 2) + " dB;");
}

// Row i: the element computed from x_i on the left, the one of the common
// value on the right.
void listElements(Pc& pc, DesignState& state) {
    PenPosition& pen = state.pen;
    for (int i = 1; i <= state.order; ++i) {
        const ActiveElementPair pair = ActiveElementValues(state, i);
        const int rowY = kFirstListingRowY + kLabelLinePx * (i - 1);
        pen = {kSolvedColumnX, rowY};
        DrawValueLabel(pc, pen, pair.solved.letter, i, pair.solved.value);
        pen = {kEqualColumnX, rowY};
        DrawValueLabel(pc, pen, pair.equal.letter, i, pair.equal.value);
    }
}

}  // namespace

void ShowActiveResult(Pc& pc, DesignState& state) {
    switchScreen(pc, state, 'G');
    DrawResultTitle(pc, state);
    const int sectionCount = SectionCountForOrder(state.order);
    drawGains(pc, state, sectionCount);
    if (state.responseType == 'H')
        DrawHighPassSections(pc, state.pen, sectionCount, state.order, 320, 150);
    else
        DrawLowPassSections(pc, state.pen, sectionCount, state.order, 260, 150);
    listElements(pc, state);
    DrawEdgeFrequencies(pc, state, 2);
}

}  // namespace varnel
