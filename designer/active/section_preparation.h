#pragma once
// Target denominator of an active filter: the poles of the normalised low-pass
// prototype grouped into first- and second-order factors, multiplied out and
// normalised to a constant term of 1. The same targets serve low-pass
// (p = s / wref) and high-pass (p = wref / s).

#include "designer/flow/design_state.h"

namespace varnel {

// Orders that have pole angles, section equations and a section layout.
constexpr int kLowestActiveOrder = 2;
constexpr int kHighestActiveOrder = 6;

// Sets elements 0..count of the array (clipped to its size) to value.
void fillVector(RealArray& vector, int count, Real value);

// fillVector on row 0, then copies the whole of row 0 into rows 1..count
// (clipped to the matrix size).
void fillMatrix(RealMatrix& matrix, int count, Real value);

// passAttenuationEntry is the entered pass-band attenuation in negative dB;
// Butterworth poles ignore it (3 dB at the edge). Reads order and
// approximation, writes poleRealPart, poleSquaredMagnitude and factorCount.
// An order outside 2..6 leaves no factors (factorCount 0).
void PreparePoleFactors(DesignState& state, Real passAttenuationEntry);

// sigma is poleRealPart, n the order; reads poleSquaredMagnitude and
// factorCount and writes targetCoefficient[0..14] (t0 = 1, entries above n 0).
void BuildTargetPolynomial(DesignState& state, RealArray sigma, int n);

}  // namespace varnel
