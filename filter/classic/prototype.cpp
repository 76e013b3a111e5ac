// Element values of the normalised low-pass ladder prototype (source 1 ohm,
// pass-band edge 1 rad/s).

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "varnel/filter/design.h"
#include "varnel/filter/approximation/hyperbolic.h"

namespace varnel::filter {

namespace {

// The classical recursion g[k] = 4 a[k-1] a[k] / (b[k-1] g[k-1]) with
// a[k] = sin((2k - 1) pi / 2n), b[k] = gamma^2 + sin^2(k pi / n).
void chebyshevValues(std::vector<double>& g, int n, double passAttenuationDb) {
    const double t = std::log(powerRatio(passAttenuationDb)) / 4;
    const double beta = std::log(hyperbolicCosine(t) / hyperbolicSine(t));
    const double gamma = hyperbolicSine(beta / (2 * n));
    const double theta = std::numbers::pi / n;

    double a = std::sin(theta / 2);
    double b = gamma * gamma + std::sin(theta) * std::sin(theta);
    g[1] = 2 * a / gamma;
    for (int k = 2; k <= n; ++k) {
        const double ak = std::sin((2 * k - 1) * theta / 2);
        const double bk = std::sin(k * theta) * std::sin(k * theta) + gamma * gamma;
        g[k] = 4 * a * ak / b / g[k - 1];
        a = ak;
        b = bk;
    }
    // Even orders have no loss only at the ripple peaks, so the load must
    // differ from the source to keep the ladder matched there.
    double load = 1;
    if (n % 2 == 0) load = hyperbolicCosine(beta / 4) / hyperbolicSine(beta / 4);
    g[n + 1] = load * load;
}

// g[k] = 2 sin((2k - 1) pi / 2n), doubly terminated in equal resistances.
void butterworthValues(std::vector<double>& g, int n) {
    const double theta = (std::numbers::pi / 2) / n;
    for (int k = 1; k <= n; ++k) g[k] = 2 * std::sin((2 * k - 1) * theta);
    g[n + 1] = 1;
}

}  // namespace

Prototype computePrototype(Approximation approximation, int order, double passAttenuationDb) {
    if (order < 1) throw std::invalid_argument("a prototype needs an order of at least 1");
    Prototype prototype;
    prototype.approximation = approximation;
    prototype.g.assign(order + 2, 0);
    prototype.g[0] = 1;
    if (approximation == Approximation::Chebyshev)
        chebyshevValues(prototype.g, order, passAttenuationDb);
    else
        butterworthValues(prototype.g, order);
    return prototype;
}

}  // namespace varnel::filter
