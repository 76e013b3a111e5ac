#pragma once
// One line of the element listing: "C2 =   6.361 µF", the value stepped by
// factors of 1000 into an engineering prefix.

#include "designer/flow/design_state.h"

namespace varnel {

// The text of a label in UTF-8: letter, index, " = ", the number with three
// decimals in at least 7 characters, a blank and the unit.
std::string valueLabelText(char letter, int index, Real value);

// Writes the label left-aligned and vertically centred at the pen, which then
// moves down one label line (12 pixels). The justification stays so.
void DrawValueLabel(Pc& pc, PenPosition& pen, char letter, int index, Real value);

}  // namespace varnel
