#pragma once
// Target denominator of an active filter: the poles of the normalised low-pass
// prototype grouped into first- and second-order factors, multiplied out and
// normalised to a constant term of 1. The same targets serve low-pass
// (p = s / wref) and high-pass (p = wref / s).

#include <array>

#include "varnel/filter/design.h"

namespace varnel::filter {

// Coefficients t0..tn of a polynomial of order up to 6 (entries above n 0).
using Coefficients = std::array<double, kHighestActiveOrder + 1>;

// Factor k stands for s^2 - 2 sigma s + b; for an odd order factor 1 is the
// real pole and stands for s - sigma.
struct PoleFactor {
    double realPart = 0;          // sigma, negative
    double squaredMagnitude = 0;  // sigma^2 + omega^2; 1 for Butterworth
};

struct PoleFactors {
    int count = 0;  // 1 for order 2, 2 for orders 3 and 4, 3 for orders 5 and 6
    std::array<PoleFactor, 3> factor{};
};

// Poles of order 2..6 (no factors for another order). Butterworth poles lie
// on the unit circle whatever the pass-band loss: 3 dB at the edge.
PoleFactors poleFactors(Approximation approximation, int order, double passAttenuationDb);

// The product of the factors, normalised so that t0 = 1.
Coefficients targetPolynomial(const PoleFactors& factors, int order);

}  // namespace varnel::filter
