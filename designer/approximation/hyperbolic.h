#pragma once
// Small hyperbolic and algebraic helpers shared by the prototype values and
// the pole computation of the active synthesis.

#include "designer/flow/design_state.h"

namespace varnel {

// Both computed from the exponential exactly as (e^x -+ e^-x) / 2.
Real hyperbolicSine(Real x);
Real hyperbolicCosine(Real x);

// ln(x + sqrt(x^2 + 1)).
Real inverseHyperbolicSine(Real x);

Real sumOfSquares(Real x, Real y);

}  // namespace varnel
