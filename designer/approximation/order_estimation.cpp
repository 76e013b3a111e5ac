/*
 * Estimates the filter order from the entered edges and attenuations. Band responses are first
 * made geometrically symmetric, and each response type gets its low-pass-equivalent selectivity.
 * The attenuations are turned from dB into power ratios, and RealOrder gives a non-integer order
 * for Butterworth or the other approximation. EstimateOrder overwrites stopAttenuation and
 * passAttenuation with these ratios, so a second call would convert them twice.
 */
#include "designer/approximation/order_estimation.h"

#include <cmath>

namespace varnel {

namespace {

constexpr Real kDecibelToNeper = 0.2302585093;  // ln(10) / 10

// Moves the outer edge that lies too far out so that f1 * f4 = f2 * f3; the
// inner edges stay where the user put them.
void MakeGeometricallySymmetric(DesignState& state) {
    const Real product = state.f2 * state.f3;
    // For example, f1 = 1, f2 = 2, f3 = 8, f4 = 20 gives a product of 16 and edge 16, so f4
    // becomes 16. With f4 = 12 instead, f1 becomes 16 / 12.
    Real edge = product / state.f1;
    if (edge <= state.f4) {
        state.f4 = edge;
    } else {
        edge = product / state.f4;
        state.f1 = edge;
    }
    state.edgeFrequency = edge;
    state.centreFrequencySquared = product;
}

// 'D' and 'H' only set the edge. Their selectivity stays f2 / f1, set by EstimateOrder.
void DeriveLowPassEquivalent(DesignState& state) {
    switch (state.responseType) {
        case 'D':
            state.edgeFrequency = state.f1;
            break;
        case 'H':
            state.edgeFrequency = state.f2;
            break;
        case 'P':
            state.bandwidth = state.f3 - state.f2;
            state.selectivity = std::fabs((state.f4 * state.f4 - state.centreFrequencySquared) /
                                          (state.bandwidth * state.f4));
            break;
        case 'Z':
            state.bandwidth = state.f4 - state.f1;
            state.centreFrequencySquared = state.f1 * state.f4;
            state.selectivity = std::fabs((state.bandwidth * state.f3) /
                                          (state.f3 * state.f3 - state.centreFrequencySquared));
            break;
        default:
            break;
    }
}

}  // namespace

Real RealOrder(Approximation approximation, Real attenuationRatio, Real selectivity) {
    if (approximation == 'B') {
        // For example, ratio 10000 and selectivity 2 give (9.21 / 2) / 0.693 ≈ 6.64.
        return (std::log(attenuationRatio) / 2) / std::log(selectivity);
    }
    return std::log(std::sqrt(attenuationRatio) + std::sqrt(attenuationRatio - 1)) /
           std::log(selectivity + std::sqrt(selectivity * selectivity - 1));
}

int EstimateOrder(DesignState& state) {
    state.selectivity = state.f2 / state.f1;
    if (state.responseType == 'P' || state.responseType == 'Z') {
        MakeGeometricallySymmetric(state);
    }
    DeriveLowPassEquivalent(state);

    // exp(dB * ln10 / 10) equals 10^(dB / 10), so 3 dB becomes about 1.995.
    state.stopAttenuation = std::exp(state.stopAttenuation * kDecibelToNeper);
    state.passAttenuation = std::exp(state.passAttenuation * kDecibelToNeper);
    const Real ratio = (state.stopAttenuation - 1) / (state.passAttenuation - 1);

    // Edges that (almost) coincide make the real order infinite or beyond any
    // integer; such a scheme is reported with the largest order instead.
    const Real realOrder = RealOrder(state.approximation, ratio, state.selectivity);
    int order = kLargestEstimatedOrder;
    if (realOrder < kLargestEstimatedOrder) {
        // Adding 0.5 before rounding raises every fraction. 6.64 becomes 7, and an exact 6.0 also
        // becomes 7, since round(6.5) = 7.
        order = static_cast<int>(std::round(realOrder + 0.5));
    }
    if (order < 1) {
        order = 1;
    }
    // For filterKind 'A' an order of 1 becomes 2, the lowest order that has section equations.
    if (order == 1 && state.filterKind == 'A') {
        order = 2;
    }
    return order;
}

}  // namespace varnel
