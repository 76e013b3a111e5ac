#include "designer/active/section_preparation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "designer/approximation/hyperbolic.h"

namespace varnel {

namespace {

constexpr Real kDecibelToNeper = 0.2302585093;  // ln(10) / 10

// Pole angles in degrees from the positive real axis, 270 - (2j - 1) 90 / n,
// in the order of the factors; a real pole (odd n) comes first at 180.
struct PoleAngles {
    int factorCount;
    std::array<Real, 3> degrees;
};

PoleAngles AnglesForOrder(int n) {
    switch (n) {
        case 2:
            return {1, {225, 0, 0}};
        case 3:
            return {2, {180, 240, 0}};
        case 4:
            return {2, {247.5, 202.5, 0}};
        case 5:
            return {3, {180, 252, 216}};
        case 6:
            return {3, {255, 225, 195}};
        default:
            return {0, {0, 0, 0}};
    }
}

// Multiplies the polynomial of the given degree (coefficients from the
// constant term up) by the monic factor of the given degree.
void MultiplyBy(RealArray& product, int degree, const std::array<Real, 3>& factor,
                int factorDegree) {
    RealArray result{};
    for (int i = 0; i <= degree; ++i) {
        for (int j = 0; j <= factorDegree; ++j) {
            result[i + j] += product[i] * factor[j];
        }
    }
    product = result;
}

}  // namespace

void fillVector(RealArray& vector, int count, Real value) {
    const int last = std::min(count, kArraySize - 1);
    for (int i = 0; i <= last; ++i) {
        vector[i] = value;
    }
}

void fillMatrix(RealMatrix& matrix, int count, Real value) {
    fillVector(matrix[0], count, value);
    const int last = std::min(count, kArraySize - 1);
    for (int row = 1; row <= last; ++row) {
        matrix[row] = matrix[0];
    }
}

void PreparePoleFactors(DesignState& state, Real passAttenuationEntry) {
    SolverState& solver = state.solver;
    const int n = state.order;
    fillVector(solver.poleSquaredMagnitude, n + 1, 0);
    fillVector(solver.poleRealPart, n + 1, 0);
    const Real powerRatio = std::exp(-passAttenuationEntry * kDecibelToNeper);

    const PoleAngles angles = AnglesForOrder(n);
    solver.factorCount = angles.factorCount;
    if (state.approximation == 'C') {
        // Chebyshev poles lie on an ellipse: sinh u and cosh u are its half axes.
        const Real epsilon = std::sqrt(powerRatio - 1);
        const Real u = inverseHyperbolicSine(1 / epsilon) / n;
        const Real sh = hyperbolicSine(u);
        const Real ch = hyperbolicCosine(u);
        for (int k = 1; k <= angles.factorCount; ++k) {
            const Real theta = angles.degrees[k - 1] / 180 * std::numbers::pi;
            const Real sigma = std::cos(theta) * sh;
            const Real omega = std::sin(theta) * ch;
            solver.poleRealPart[k] = sigma;
            solver.poleSquaredMagnitude[k] = sumOfSquares(omega, sigma);
        }
        return;
    }
    for (int k = 1; k <= angles.factorCount; ++k) {
        const Real theta = angles.degrees[k - 1] / 180 * std::numbers::pi;
        solver.poleRealPart[k] = -std::fabs(std::cos(theta));
        solver.poleSquaredMagnitude[k] = 1;
    }
}

void BuildTargetPolynomial(DesignState& state, RealArray sigma, int n) {
    SolverState& solver = state.solver;
    RealArray& target = solver.targetCoefficient;
    if (n < 1 || n >= kArraySize) {
        fillVector(target, kArraySize - 1, 0);
        return;
    }
    // Expand the product of the factors, starting from the constant 1.
    RealArray product{};
    product[0] = 1;
    int degree = 0;
    for (int k = 1; k <= solver.factorCount && degree < n; ++k) {
        if (k == 1 && n % 2 == 1) {
            MultiplyBy(product, degree, {-sigma[k], 1, 0}, 1);
            degree += 1;
        } else {
            MultiplyBy(product, degree, {solver.poleSquaredMagnitude[k], -2 * sigma[k], 1}, 2);
            degree += 2;
        }
    }
    target = product;
    // Normalise from the top down so that t0, divided last, becomes 1.
    for (int i = n; i >= 0; --i) {
        target[i] = target[i] / target[0];
    }
}

}  // namespace varnel
