#pragma once
// Lowest filter order that meets the tolerance scheme with the chosen
// approximation, found through the equivalent normalised low-pass problem.

#include "designer/flow/design_state.h"

namespace varnel {

// Requirements that need a higher order than this (edges almost touching) are
// reported as this order, which is far beyond any order the main loop offers.
constexpr int kLargestEstimatedOrder = 32767;

// Expects passAttenuation and stopAttenuation as positive dB magnitudes and
// leaves the power ratios 10^(dB/10) there. For band-pass and band-reject it
// first makes the edges geometrically symmetric by moving f1 up or f4 down.
// Writes centreFrequencySquared, bandwidth, edgeFrequency and selectivity.
// Returns the order, at least 1 (at least 2 for an active filter) and at most
// kLargestEstimatedOrder; the caller stores it in `order`.
int EstimateOrder(DesignState& state);

// The real (fractional) order for the power-ratio quotient
// (stop ratio - 1) / (pass ratio - 1) and the selectivity of the equivalent
// low-pass, 'B' Butterworth or 'C' Chebyshev.
Real RealOrder(Approximation approximation, Real attenuationRatio, Real selectivity);

}  // namespace varnel
