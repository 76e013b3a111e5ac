#pragma once
// Hyperbolic and algebraic helpers of the prototype values and of the pole
// positions of the active synthesis, computed exactly as written so that the
// element values agree to the last digit with the classical tables.

namespace varnel::filter {

// (e^x - e^-x) / 2 and (e^x + e^-x) / 2, from the exponential.
double hyperbolicSine(double x);
double hyperbolicCosine(double x);

// ln(x + sqrt(x^2 + 1)).
double inverseHyperbolicSine(double x);

double sumOfSquares(double x, double y);

// 10^(dB / 10) for a loss in dB of either sign, through e^(|dB| c) with
// c = ln(10) / 10 to ten digits, the constant every stage shares.
double powerRatio(double attenuationDb);

}  // namespace varnel::filter
