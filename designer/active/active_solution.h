#pragma once
// Solution of an active design: target polynomial, start values and the
// Newton iteration up to its verdict, without any screen.

#include <string>

#include "designer/flow/design_state.h"

namespace varnel {

enum class SolveOutcome {
    Solved,
    NotConverged,      // step limit exceeded, or the iteration broke down numerically
    SingularJacobian,  // the dialog reports "Jacobian is singulary." first
};

// The common value of section 1 in farads (kind 'C') or ohms (kind 'R') from
// the number typed in capacitanceUnit or resistanceUnit: uF and MOhm with
// frequencies in Hz, nF and kOhm with frequencies in kHz, told apart by
// capacitanceUnit being exactly "nF".
Real EqualValueInBaseUnits(Real enteredValue, char equalValueKind,
                           const std::string& capacitanceUnit);

// Expects order, approximation, responseType, passAttenuationEntry and the
// active fields (equalValue in base units, valueRatio relative to section 1,
// amplification). Sets the solver settings, clears the Newton matrix, builds
// the targets, starts from x_i = i - 0.5, iterates and sets redesignPending
// to whether the attempt failed; proceedAnswer is reset to '0'. An order
// outside 2..6 has no equations and counts as not converged.
SolveOutcome SolveActiveSections(DesignState& state);

}  // namespace varnel
