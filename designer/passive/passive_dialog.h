#pragma once
// The passive design dialog: source impedance and ladder configuration, then
// the result screen of the LC ladder.

#include <string>

#include "designer/flow/design_state.h"

namespace varnel {

// A number as a 17-character exponent form: sign or blank, one digit, ten
// decimals, 'E', the exponent's sign and two digits (" 5.0000000000E+01").
std::string formatExponent(double value);

// Asks the source impedance and the ladder form, designs the ladder and
// shows it on the result screen.
void PassiveDesign(Pc& pc, DesignState& state, const DesignPass& pass);

}  // namespace varnel
