// Polynomial products, evaluation and roots in extended precision.

#include "varnel/filter/approximation/polynomial.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace varnel::filter {

WidePolynomial polynomialFromRoots(std::span<const WideComplex> roots) {
    WidePolynomial result{WideComplex(1)};
    for (const WideComplex& root : roots) {
        result.push_back(0);
        for (std::size_t i = result.size() - 1; i > 0; --i) result[i] = result[i - 1] - root * result[i];
        result[0] = -root * result[0];
    }
    return result;
}

WideComplex evaluate(const WidePolynomial& polynomial, WideComplex x) {
    WideComplex value = 0;
    for (auto c = polynomial.rbegin(); c != polynomial.rend(); ++c) value = value * x + *c;
    return value;
}

WidePolynomial multiply(const WidePolynomial& a, const WidePolynomial& b) {
    WidePolynomial product(a.size() + b.size() - 1, WideComplex(0));
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) product[i + j] += a[i] * b[j];
    return product;
}

WidePolynomial mirrored(const WidePolynomial& polynomial) {
    WidePolynomial result = polynomial;
    for (std::size_t i = 1; i < result.size(); i += 2) result[i] = -result[i];
    return result;
}

namespace {

// p(x) and p'(x) together (Horner).
void evaluateWithSlope(const WidePolynomial& p, WideComplex x, WideComplex& value, WideComplex& slope) {
    value = 0;
    slope = 0;
    for (auto c = p.rbegin(); c != p.rend(); ++c) {
        slope = slope * x + value;
        value = value * x + *c;
    }
}

// The radius that bounds every root (Cauchy), used to start the iteration
// on a circle with the roots' geometric mean modulus.
Wide startRadius(const WidePolynomial& p) {
    const std::size_t n = p.size() - 1;
    const Wide lead = std::abs(p[n]);
    const Wide constant = std::abs(p[0]);
    if (constant == 0) return 1;
    return std::pow(constant / lead, Wide(1) / n);
}

}  // namespace

std::vector<WideComplex> polynomialRoots(const WidePolynomial& polynomial) {
    WidePolynomial p = polynomial;
    while (p.size() > 1 && p.back() == WideComplex(0)) p.pop_back();
    if (p.size() < 2) throw std::invalid_argument("a polynomial without roots");
    // Roots at zero are exact.
    std::vector<WideComplex> roots;
    while (p.size() > 1 && p.front() == WideComplex(0)) {
        roots.push_back(0);
        p.erase(p.begin());
    }
    const std::size_t n = p.size() - 1;
    if (n == 0) return roots;

    const Wide radius = startRadius(p);
    std::vector<WideComplex> z(n);
    for (std::size_t k = 0; k < n; ++k) {
        // Off the real axis and not symmetric, so that no pair starts alike.
        const Wide angle = 2 * std::numbers::pi_v<Wide> * (k + Wide(0.25)) / n + Wide(0.4);
        z[k] = std::polar(radius, angle);
    }
    const Wide tolerance = 8 * std::numeric_limits<Wide>::epsilon();
    for (int sweep = 0; sweep < 500; ++sweep) {
        Wide largestStep = 0;
        for (std::size_t k = 0; k < n; ++k) {
            WideComplex value, slope;
            evaluateWithSlope(p, z[k], value, slope);
            if (value == WideComplex(0)) continue;
            const WideComplex ratio = value / slope;
            WideComplex repulsion = 0;
            for (std::size_t j = 0; j < n; ++j)
                if (j != k) repulsion += WideComplex(1) / (z[k] - z[j]);
            const WideComplex step = ratio / (WideComplex(1) - ratio * repulsion);
            z[k] -= step;
            largestStep = std::max(largestStep, std::abs(step) / std::max(std::abs(z[k]), Wide(1e-300L)));
        }
        if (largestStep < tolerance) break;
    }
    for (WideComplex& root : z) {
        for (int step = 0; step < 3; ++step) {
            WideComplex value, slope;
            evaluateWithSlope(p, root, value, slope);
            if (slope == WideComplex(0)) break;
            root -= value / slope;
        }
    }
    roots.insert(roots.end(), z.begin(), z.end());
    return roots;
}

void polishRoots(std::vector<WideComplex>& roots, const std::function<ValueAndSlope(WideComplex)>& evaluate) {
    for (WideComplex& root : roots) {
        Wide lastStep = std::numeric_limits<Wide>::infinity();
        for (int step = 0; step < 8; ++step) {
            const ValueAndSlope at = evaluate(root);
            if (at.slope == WideComplex(0)) break;
            const WideComplex change = at.value / at.slope;
            if (!(std::abs(change) < lastStep)) break;
            root -= change;
            lastStep = std::abs(change);
        }
    }
}

}  // namespace varnel::filter
