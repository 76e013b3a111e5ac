/*
 * Draws the active filter's result screen: the title, the amplification and overall gain, the
 * schematic of the Sallen-Key sections and a listing of every element value, then the edge
 * frequencies. All of it comes from the SallenKeyChain that the design produced. Schematic and
 * listing move the shared pen in DesignState.
 */
#include "designer/graphics/result_screens.h"

#include <cmath>
#include <numbers>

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
    // The gain is A multiplied once per section and then turned into dB with one logarithm; for
    // example, A = 1.586 with 2 sections gives 2.515, that is 8.01 dB.
    Real gain = 1;
    for (int k = 0; k < sectionCount; ++k) gain *= amplification;
    return std::log(gain) * (20 / std::numbers::ln10);
}

void drawGains(Pc& pc, Real amplification, int sectionCount) {
    pc.graphics.outTextXY(190, kGainRowY, "A = " + formatFixed(amplification, 7, 3));
    pc.graphics.outTextXY(
        400, kGainRowY,
        "Overall gain is " + formatFixed(overallGainDb(amplification, sectionCount), 5, 2) + " dB;");
}

// Row i: the element computed from x_i on the left, the one of the common
// value on the right.
char letterOf(const filter::Part& part) { return part.kind == filter::PartKind::Resistor ? 'R' : 'C'; }

void listElements(Pc& pc, PenPosition& pen, const filter::SallenKeyChain& chain) {
    for (const filter::ChainPosition& position : chain.positions) {
        const int i = position.index;
        // Each element index has its own 12-pixel row: i = 1 is drawn at y 260 and i = 3 at y 284.
        const int rowY = kFirstListingRowY + kLabelLinePx * (i - 1);
        pen = {kSolvedColumnX, rowY};
        DrawValueLabel(pc, pen, letterOf(position.solved), i, position.solved.value);
        pen = {kEqualColumnX, rowY};
        DrawValueLabel(pc, pen, letterOf(position.common), i, position.common.value);
    }
}

}  // namespace

void ShowActiveResult(Pc& pc, DesignState& state, const filter::SallenKeyChain& chain) {
    // The order is the number of chain positions, one element pair per position.
    const int order = static_cast<int>(chain.positions.size());
    const int sectionCount = static_cast<int>(chain.sections.size());
    // Graphics mode and glyphs must be set before anything is drawn.
    switchScreen(pc, state, 'G');
    DrawResultTitle(pc, state, order);
    drawGains(pc, chain.gain, sectionCount);
    // The high-pass chain is anchored further right than the low-pass one, at x 320 instead of
    // 260.
    if (chain.response == filter::Response::HighPass)
        DrawHighPassSections(pc, state.pen, sectionCount, order, 320, 150);
    else
        DrawLowPassSections(pc, state.pen, sectionCount, order, 260, 150);
    listElements(pc, state.pen, chain);
    DrawEdgeFrequencies(pc, state, 2);
}

}  // namespace varnel
