#include "varnel/filter/classic/section_targets.h"

#include <cmath>
#include <numbers>

#include "varnel/filter/approximation/hyperbolic.h"

namespace varnel::filter {

namespace {

// Pole angles in degrees from the positive real axis, 270 - (2j - 1) 90 / n,
// in the order of the factors; the real pole of an odd order comes first at 180.
struct PoleAngles {
    int count;
    std::array<double, 3> degrees;
};

PoleAngles anglesForOrder(int n) {
    switch (n) {
        case 2: return {1, {225, 0, 0}};
        case 3: return {2, {180, 240, 0}};
        case 4: return {2, {247.5, 202.5, 0}};
        case 5: return {3, {180, 252, 216}};
        case 6: return {3, {255, 225, 195}};
        default: return {0, {0, 0, 0}};
    }
}

// Multiplies the polynomial of the given degree (coefficients from the
// constant term up) by the monic factor of the given degree.
void multiplyBy(Coefficients& product, int degree, const std::array<double, 3>& factor, int factorDegree) {
    Coefficients result{};
    for (int i = 0; i <= degree; ++i)
        for (int j = 0; j <= factorDegree; ++j) result[i + j] += product[i] * factor[j];
    product = result;
}

}  // namespace

PoleFactors poleFactors(Approximation approximation, int order, double passAttenuationDb) {
    const PoleAngles angles = anglesForOrder(order);
    PoleFactors factors;
    factors.count = angles.count;
    if (angles.count == 0) return factors;
    // Chebyshev poles lie on an ellipse whose half axes are sinh u and cosh u.
    const double epsilon = std::sqrt(powerRatio(passAttenuationDb) - 1);
    const double u = inverseHyperbolicSine(1 / epsilon) / order;
    for (int k = 0; k < angles.count; ++k) {
        const double theta = angles.degrees[k] / 180 * std::numbers::pi;
        PoleFactor& factor = factors.factor[k];
        if (approximation == Approximation::Chebyshev) {
            const double sigma = std::cos(theta) * hyperbolicSine(u);
            const double omega = std::sin(theta) * hyperbolicCosine(u);
            factor = {sigma, sumOfSquares(omega, sigma)};
        } else {
            factor = {-std::fabs(std::cos(theta)), 1};
        }
    }
    return factors;
}

Coefficients targetPolynomial(const PoleFactors& factors, int order) {
    Coefficients product{};
    product[0] = 1;
    int degree = 0;
    for (int k = 0; k < factors.count && degree < order; ++k) {
        const PoleFactor& factor = factors.factor[k];
        if (k == 0 && order % 2 == 1) {
            multiplyBy(product, degree, {-factor.realPart, 1, 0}, 1);
            degree += 1;
        } else {
            multiplyBy(product, degree, {factor.squaredMagnitude, -2 * factor.realPart, 1}, 2);
            degree += 2;
        }
    }
    // From the top down, so that t0, divided last, becomes 1.
    for (int i = order; i >= 0; --i) product[i] = product[i] / product[0];
    return product;
}

}  // namespace varnel::filter
