/*
 * Writes the band edges from state.edgeEntry, left-aligned one under the other, each with the
 * design's frequency unit.
 */
#include "designer/graphics/result_frequencies.h"

#include <string>

#include "platform/cp437.h"

namespace varnel {

namespace {
constexpr int kColumnX = 450;
constexpr int kFirstRowY = 270;
constexpr int kRowPitchPx = 16;
}  // namespace

void DrawEdgeFrequencies(Pc& pc, const DesignState& state, int count) {
    pc.graphics.setTextJustify(platform::HorizontalJustify::Left, platform::VerticalJustify::Centre);
    for (int k = 0; k < count; ++k) {
        std::string text = "f";
        // k counts from 0, so the labels read f1, f2 and so on; with count 4 the last row lands at
        // y 318.
        text += std::to_string(k + 1) + " = " + formatFixed(state.edgeEntry[k], 7, 3) + " " + state.frequencyUnit;
        pc.graphics.outTextXY(kColumnX, kFirstRowY + kRowPitchPx * k, platform::toPc(text));
    }
}

}  // namespace varnel
