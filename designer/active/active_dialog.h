#pragma once
// The active design dialog: equal-value kind, the common value of every
// section and the amplification; then the solution of the section equations
// and the result screen, or the no-solution screen.

#include "designer/flow/design_state.h"

namespace varnel {

// Asks the choices, solves and shows the result screen (true), or shows the
// no-solution screen: Proceed returns false, Quit ends the program.
bool ActiveDesign(Pc& pc, DesignState& state, const DesignPass& pass);

// A common value typed in the unit of its dialog (uF and MOhm with
// frequencies in Hz, nF and kOhm with frequencies in kHz, told apart by the
// capacitance unit being exactly "nF") in farad or ohm.
Real partValueInBaseUnits(Real typedValue, filter::EqualParts equal, const std::string& capacitanceUnit);

}  // namespace varnel
