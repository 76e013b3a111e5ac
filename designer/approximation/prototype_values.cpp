#include "designer/approximation/prototype_values.h"

#include <cmath>
#include <numbers>

#include "designer/approximation/hyperbolic.h"

namespace varnel {

void ChebyshevPrototype(DesignState& state) {
    const int n = state.order;
    if (n < 1 || n > kLargestPrototypeOrder) {
        return;
    }
    const Real t = std::log(state.passAttenuation) / 4;
    const Real beta = std::log(hyperbolicCosine(t) / hyperbolicSine(t));
    const Real gamma = hyperbolicSine(beta / (2 * n));
    const Real theta = std::numbers::pi / n;

    // a[k] and b[k] of the classical recursion; only the previous pair is
    // needed for the next element.
    Real a = std::sin(theta / 2);
    Real b = gamma * gamma + std::sin(theta) * std::sin(theta);
    state.g[1] = 2 * a / gamma;
    for (int k = 2; k <= n; ++k) {
        const Real ak = std::sin((2 * k - 1) * theta / 2);
        const Real bk = std::sin(k * theta) * std::sin(k * theta) + gamma * gamma;
        state.g[k] = 4 * a * ak / b / state.g[k - 1];
        a = ak;
        b = bk;
    }

    // Even orders have zero transmission loss only at the ripple peaks, so the
    // load must differ from the source to keep the ladder matched there.
    Real load = 1;
    if (n % 2 == 0) {
        load = hyperbolicCosine(beta / 4) / hyperbolicSine(beta / 4);
    }
    state.g[n + 1] = load * load;
}

void ButterworthPrototype(DesignState& state) {
    const int n = state.order;
    if (n < 1 || n > kLargestPrototypeOrder) {
        return;
    }
    const Real theta = (std::numbers::pi / 2) / n;
    for (int k = 1; k <= n; ++k) {
        state.g[k] = 2 * std::sin((2 * k - 1) * theta);
    }
}

}  // namespace varnel
