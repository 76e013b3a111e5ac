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
// shows it on the result screen (true). A ladder whose values are not all
// finite and positive is not shown: a text screen says so and asks
// "Change requirements / Quit"; C returns false, Q ends the program.
bool PassiveDesign(Pc& pc, DesignState& state, const DesignPass& pass);

}  // namespace varnel
