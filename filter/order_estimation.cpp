// Order estimation through the equivalent normalised low-pass problem.

#include <boost/math/special_functions/ellint_1.hpp>
#include <stdexcept>
#include <cmath>

#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/design.h"
#include "varnel/filter/approximation/hyperbolic.h"

namespace varnel::filter {

namespace {

bool isBandFilter(Response response) { return response == Response::BandPass || response == Response::BandReject; }

// Moves the outer edge that lies too far out so that f1 f4 = f2 f3; the inner
// edges stay where the user put them.
void makeGeometricallySymmetric(OrderEstimate& estimate) {
    auto& f = estimate.edgeHz;
    const double product = f[1] * f[2];
    double edge = product / f[0];
    if (edge <= f[3]) {
        f[3] = edge;
    } else {
        edge = product / f[3];
        f[0] = edge;
    }
    estimate.lowPassEdgeHz = edge;
    estimate.centreHzSquared = product;
}

void deriveLowPassEquivalent(Response response, OrderEstimate& estimate) {
    const auto& f = estimate.edgeHz;
    switch (response) {
        case Response::LowPass:
            estimate.lowPassEdgeHz = f[0];
            break;
        case Response::HighPass:
            estimate.lowPassEdgeHz = f[1];
            break;
        case Response::BandPass:
            estimate.bandwidthHz = f[2] - f[1];
            estimate.selectivity =
                std::fabs((f[3] * f[3] - estimate.centreHzSquared) / (estimate.bandwidthHz * f[3]));
            break;
        case Response::BandReject:
            estimate.bandwidthHz = f[3] - f[0];
            estimate.centreHzSquared = f[0] * f[3];
            estimate.selectivity =
                std::fabs((estimate.bandwidthHz * f[2]) / (f[2] * f[2] - estimate.centreHzSquared));
            break;
    }
}

// Butterworth: n = ln D / (2 ln s); Chebyshev: n = arcosh(sqrt D) / arcosh(s),
// D the quotient of the stop and pass power ratios less one.
double realOrderFor(Approximation approximation, double attenuationRatio, double selectivity) {
    if (approximation == Approximation::Butterworth)
        return (std::log(attenuationRatio) / 2) / std::log(selectivity);
    return std::log(std::sqrt(attenuationRatio) + std::sqrt(attenuationRatio - 1)) /
           std::log(selectivity + std::sqrt(selectivity * selectivity - 1));
}

// A fractional order is rounded up; one that is exactly an integer k gives
// k + 1. Edges that (almost) touch make the real order infinite or beyond any
// integer: such a scheme gets the largest order instead.
int roundOrderUp(double realOrder, FilterKind kind) {
    int order = kLargestEstimatedOrder;
    if (realOrder < kLargestEstimatedOrder) order = static_cast<int>(std::round(realOrder + 0.5));
    if (order < 1) order = 1;
    // An active section is of second order at least.
    if (order == 1 && kind == FilterKind::Active) order = kLowestActiveOrder;
    return order;
}

bool edgesApart(double selectivity) { return std::isfinite(selectivity) && selectivity > 1; }

// K(k') for the modulus k: near k = 0 the complement rounds to 1, where the
// integral has no value, so its expansion ln(4 / k) (exact to O(k^2 ln k))
// stands in.
long double complementaryIntegral(long double k) {
    if (k < 1e-9L) return std::log(4 / k);
    return boost::math::ellint_1(std::sqrt((1 - k) * (1 + k)));
}

// The degree equation n = K(k) K'(k1) / (K'(k) K(k1)) with k = 1 / s the
// selectivity modulus and k1 = 1 / sqrt(D) the discrimination modulus.
double ellipticRealOrder(double attenuationRatio, double selectivity) {
    using boost::math::ellint_1;
    const long double k = 1 / static_cast<long double>(selectivity);
    const long double k1 = 1 / std::sqrt(static_cast<long double>(attenuationRatio));
    if (!(k > 0 && k < 1 && k1 > 0 && k1 < 1)) return kLargestEstimatedOrder;
    return static_cast<double>(ellint_1(k) * complementaryIntegral(k1) / (complementaryIntegral(k) * ellint_1(k1)));
}

NormalisedScheme normalisedScheme(const Requirements& requirements, double selectivity) {
    return {std::fabs(requirements.passAttenuationDb), std::fabs(requirements.stopAttenuationDb), selectivity};
}

// Whether the function of this order meets the normalised scheme: the pass
// loss at w = 1 and the stop loss from the selectivity on. The elliptic and
// inverse Chebyshev stop bands are equiripple beyond their natural edge, the
// other families' losses rise monotonically.
bool meetsScheme(Approximation approximation, int order, const NormalisedScheme& scheme) {
    LowPassFunction function;
    try {
        function = approximate(approximation, order, scheme);
    } catch (const std::invalid_argument&) {
        return false;  // an order the family cannot compute meets nothing
    }
    const double slack = 1e-9;
    if (lossDbAt(function, 1) > scheme.passLossDb * (1 + slack)) return false;
    if (hasFiniteZeros(approximation)) return function.naturalStopEdge <= scheme.stopEdge * (1 + slack);
    return lossDbAt(function, scheme.stopEdge) >= scheme.stopLossDb * (1 - slack);
}

// Bessel and Legendre have no order formula: the least order that meets
// the scheme, searched over the orders the functions are computed for.
int searchedOrder(Approximation approximation, const NormalisedScheme& scheme) {
    for (int order = kLowestFunctionOrder; order <= kHighestFunctionOrder; ++order)
        if (meetsScheme(approximation, order, scheme)) return order;
    return kLargestEstimatedOrder;
}

bool schemeHasStopBand(const NormalisedScheme& scheme) {
    return scheme.passLossDb > 0 && scheme.stopLossDb > scheme.passLossDb;
}

// The families beyond the two classical ones. Inverse Chebyshev has
// Chebyshev's order, elliptic the degree equation's; an even order of
// either is the modified type, which may miss the scheme by a little: the
// next (odd) order then.
void estimateFamilyOrder(const Requirements& requirements, OrderEstimate& estimate) {
    const NormalisedScheme scheme = normalisedScheme(requirements, estimate.selectivity);
    const Approximation approximation = requirements.approximation;
    if (!edgesApart(estimate.selectivity) || !schemeHasStopBand(scheme)) {
        estimate.realOrder = edgesApart(estimate.selectivity) ? 0 : kLargestEstimatedOrder;
        estimate.order = roundOrderUp(estimate.realOrder, requirements.kind);
        return;
    }
    if (approximation == Approximation::Bessel || approximation == Approximation::Legendre) {
        estimate.order = searchedOrder(approximation, scheme);
        estimate.realOrder = estimate.order;
        return;
    }
    const double decibelToNeper = std::log(10.0) / 10;
    const double attenuationRatio =
        std::expm1(scheme.stopLossDb * decibelToNeper) / std::expm1(scheme.passLossDb * decibelToNeper);
    estimate.realOrder = approximation == Approximation::Elliptic
                             ? ellipticRealOrder(attenuationRatio, estimate.selectivity)
                             : realOrderFor(Approximation::Chebyshev, attenuationRatio, estimate.selectivity);
    estimate.order = roundOrderUp(estimate.realOrder, requirements.kind);
    if (estimate.order % 2 == 0 && estimate.order <= kHighestFunctionOrder &&
        !meetsScheme(approximation, estimate.order, scheme))
        ++estimate.order;
}

}  // namespace

OrderEstimate estimateOrder(const Requirements& requirements) {
    OrderEstimate estimate;
    estimate.edgeHz = requirements.edgeHz;
    estimate.selectivity = estimate.edgeHz[1] / estimate.edgeHz[0];
    if (isBandFilter(requirements.response)) makeGeometricallySymmetric(estimate);
    deriveLowPassEquivalent(requirements.response, estimate);

    estimate.stopPowerRatio = powerRatio(requirements.stopAttenuationDb);
    estimate.passPowerRatio = powerRatio(requirements.passAttenuationDb);
    const double ratio = (estimate.stopPowerRatio - 1) / (estimate.passPowerRatio - 1);
    if (requirements.approximation != Approximation::Butterworth &&
        requirements.approximation != Approximation::Chebyshev) {
        estimateFamilyOrder(requirements, estimate);
        return estimate;
    }
    estimate.realOrder = realOrderFor(requirements.approximation, ratio, estimate.selectivity);
    estimate.order = roundOrderUp(estimate.realOrder, requirements.kind);
    return estimate;
}

}  // namespace varnel::filter
