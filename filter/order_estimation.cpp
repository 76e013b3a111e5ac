// Order estimation through the equivalent normalised low-pass problem.

#include <cmath>

#include "filter/design.h"
#include "filter/hyperbolic.h"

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
    estimate.realOrder = realOrderFor(requirements.approximation, ratio, estimate.selectivity);
    estimate.order = roundOrderUp(estimate.realOrder, requirements.kind);
    return estimate;
}

}  // namespace varnel::filter
