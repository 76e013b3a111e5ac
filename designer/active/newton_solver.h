#pragma once
// Damped Newton iteration for the section equations: forward-difference
// Jacobian, Gaussian elimination with partial pivoting.

#include "designer/flow/design_state.h"

namespace varnel {

constexpr Real kMinimumStep = 1e-6;      // smallest finite-difference step
constexpr Real kPivotThreshold = 1e-11;  // a pivot of at most this magnitude counts as zero
constexpr int kStepLimit = 200;          // the attempt fails when iterationCount exceeds it

// Solves rows 1..n, columns 1..n+1 of newtonMatrix in place (the solution
// ends in column n+1); sets jacobianSingular when a pivot is too small and
// then leaves the matrix half eliminated.
void SolveLinearSystem(DesignState& state, int n);

// One damped Newton step on normalizedValue with amplification as the gain.
// Expects residual to hold the residuals of normalizedValue and keeps it so.
// Returns E, the largest relative undamped correction |dx_j / x_j|.
// A singular Jacobian sets jacobianSingular and returns 0 with x, residual
// and iterationCount unchanged. An unknown that is exactly 0, or a residual,
// Jacobian entry, correction or unknown that is not finite, sets
// numericBreakdown and returns infinity: the attempt has failed. So does an
// order outside 2..6, which has no equations.
Real NewtonStep(DesignState& state);

}  // namespace varnel
