/*
 * Computes sinh, cosh and asinh directly from exp and log, plus a sum of two squares.
 */
#include "designer/approximation/hyperbolic.h"

#include <cmath>

namespace varnel {

Real hyperbolicSine(Real x) { return (std::exp(x) - std::exp(-x)) / 2; }

Real hyperbolicCosine(Real x) { return (std::exp(x) + std::exp(-x)) / 2; }

Real inverseHyperbolicSine(Real x) { return std::log(x + std::sqrt(x * x + 1)); }

Real sumOfSquares(Real x, Real y) { return x * x + y * y; }

}  // namespace varnel
