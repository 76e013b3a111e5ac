/*
 * Formats one element-value line and writes it at the pen. ScaleValue picks the step of 1000,
 * ValueUnitText adds the matching prefix and unit, and the UTF-8 text passes through
 * platform::toPc before it is written.
 */
#include "designer/graphics/value_label.h"

#include <string>

#include "designer/graphics/value_scale.h"
#include "platform/cp437.h"

namespace varnel {

namespace {
constexpr int kLabelPitchPx = 12;
}  // namespace

std::string valueLabelText(char letter, int index, Real value) {
    const ScaledValue scaled = ScaleValue(value);
    // For 'C', index 2 and 6.361e-6, two steps give 6.361 with "µ", so the text is "C2 =   6.361
    // µF".
    return std::string(1, letter) + std::to_string(index) + " = " + formatFixed(scaled.number, 7, 3) + " " +
           ValueUnitText(letter, scaled.step);
}

void DrawValueLabel(Pc& pc, PenPosition& pen, char letter, int index, Real value) {
    pc.graphics.setTextJustify(platform::HorizontalJustify::Left, platform::VerticalJustify::Centre);
    pc.graphics.outTextXY(pen.x, pen.y, platform::toPc(valueLabelText(letter, index, value)));
    // Moving 12 pixels down lets consecutive calls stack; listElements counts on this step when it
    // moves back up.
    pen.y += kLabelPitchPx;
}

}  // namespace varnel
