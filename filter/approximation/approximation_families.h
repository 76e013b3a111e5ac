#pragma once
// The families of the approximation stage, one function each, and the
// helpers they share. Internal to the filter library.
#include <complex>
#include <vector>

#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/approximation/polynomial.h"

namespace varnel::filter::families {

// sqrt(10^(dB / 10) - 1) of a positive loss in dB, exactly for small losses.
Wide rippleFactor(double lossDb);

LowPassFunction butterworth(int order, const NormalisedScheme& scheme);
LowPassFunction chebyshev(int order, const NormalisedScheme& scheme);
LowPassFunction inverseChebyshev(int order, const NormalisedScheme& scheme);
LowPassFunction elliptic(int order, const NormalisedScheme& scheme);
LowPassFunction bessel(int order, const NormalisedScheme& scheme);
LowPassFunction legendre(int order, const NormalisedScheme& scheme);

// Stores poles and reflection zeros in the documented order (conjugate pairs
// with the positive imaginary part first, ascending, then real values),
// making pairs exact conjugates and near-real values real.
void storeRoots(const std::vector<WideComplex>& roots, std::vector<std::complex<double>>& target);

// gain so that |H(0)| = dcMagnitude.
void setGainAtDc(LowPassFunction& function, double dcMagnitude);

// The modified type of an even order: the highest transmission zero moved
// to infinity by w_old^2 = a w^2 / (1 + b w^2), with the frequency
// anchorRadPerS kept in place. Poles, zeros, reflection zeros and
// naturalStopEdge are mapped; the gain is left to the caller.
void moveHighestZeroToInfinity(LowPassFunction& function, double anchorRadPerS);

// The roots of the characteristic polynomial F from F F* as a polynomial
// in x = w^2 (|F(j w)|^2, real coefficients, the first `rootsAtZero` of
// them zero): the left half-plane root of each x root, and that many
// roots at 0. The x roots are polished with `evaluate`, a better
// conditioned evaluation of the same polynomial.
std::vector<WideComplex> reflectionZerosFromSquare(const std::vector<Wide>& squareInX, int rootsAtZero,
                                                   const std::function<ValueAndSlope(WideComplex)>& evaluate);

}  // namespace varnel::filter::families
