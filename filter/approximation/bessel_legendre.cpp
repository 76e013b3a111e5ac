// The Bessel (Thomson) and Legendre (optimum L) functions, both all-pole and
// both found from polynomials by their roots.

#include <boost/multiprecision/cpp_complex.hpp>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "varnel/filter/approximation/approximation_families.h"

namespace varnel::filter::families {

namespace {

using RealPolynomial = std::vector<Wide>;

WidePolynomial widened(const RealPolynomial& p) { return {p.begin(), p.end()}; }

RealPolynomial multiplyReal(const RealPolynomial& a, const RealPolynomial& b) {
    RealPolynomial product(a.size() + b.size() - 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (std::size_t j = 0; j < b.size(); ++j) product[i + j] += a[i] * b[j];
    return product;
}

// p(x) = p_x(2 x - 1): an argument on [-1, 1] read from x on [0, 1].
RealPolynomial shiftedToUnitInterval(const RealPolynomial& p) {
    RealPolynomial result{p.back()};
    const RealPolynomial step{-1, 2};
    for (auto c = p.rbegin() + 1; c != p.rend(); ++c) {
        result = multiplyReal(result, step);
        result[0] += *c;
    }
    return result;
}

// |H(j w)|^2 = |E(0)|^2 / |E(j w)|^2 of a monic E from its poles; the
// loss is monotonic for the families here.
Wide lossPowerRatio(const std::vector<WideComplex>& poles, Wide w) {
    Wide ratio = 1;
    for (const WideComplex& pole : poles) ratio *= std::norm(WideComplex(0, w) - pole) / std::norm(pole);
    return ratio;
}

// The frequency where the loss reaches `target` (a power ratio above 1),
// by bisection on a logarithmic axis.
Wide frequencyOfLoss(const std::vector<WideComplex>& poles, Wide target) {
    Wide low = 1e-6L, high = 1e6L;
    for (int step = 0; step < 200; ++step) {
        const Wide middle = std::sqrt(low * high);
        (lossPowerRatio(poles, middle) < target ? low : high) = middle;
    }
    return std::sqrt(low * high);
}

// |E(j w)|^2 as a polynomial in x = w^2 from E E*(s) = E(s) E(-s), even in s.
RealPolynomial squaredMagnitudeInX(const std::vector<WideComplex>& poles) {
    const WidePolynomial e = polynomialFromRoots(poles);
    const WidePolynomial product = multiply(e, mirrored(e));
    RealPolynomial inX;
    for (std::size_t m = 0; 2 * m < product.size(); ++m)
        inX.push_back((m % 2 == 0 ? 1 : -1) * product[2 * m].real());
    return inX;
}

// theta_n(s) = sum (2n - k)! / (2^(n - k) k! (n - k)!) s^k, with
// a_0 = (2n)! / (2^n n!) and a_k / a_(k-1) = 2 (n - k + 1) / (k (2n - k + 1)).
RealPolynomial reverseBesselPolynomial(int n) {
    RealPolynomial a(n + 1);
    a[0] = 1;
    for (int i = 1; i <= n; ++i) a[0] *= static_cast<Wide>(n + i) / 2;
    for (int k = 1; k <= n; ++k) a[k] = a[k - 1] * 2 * (n - k + 1) / (static_cast<Wide>(k) * (2 * n - k + 1));
    return a;
}

// theta_n(s) and its slope by the recurrence theta_k = (2k - 1) theta_(k-1)
// + s^2 theta_(k-2). Near the roots its terms cancel by some ten digits at
// order 20, so it runs in quadruple precision.
ValueAndSlope reverseBesselAt(int n, WideComplex point) {
    using Quad = boost::multiprecision::cpp_complex_quad;
    const Quad s(point.real(), point.imag());
    Quad previous = 1, previousSlope = 0;
    Quad current = s + 1, currentSlope = 1;
    for (int k = 2; k <= n; ++k) {
        const Quad next = (2 * k - 1) * current + s * s * previous;
        const Quad nextSlope = (2 * k - 1) * currentSlope + 2 * s * previous + s * s * previousSlope;
        previous = current;
        previousSlope = currentSlope;
        current = next;
        currentSlope = nextSlope;
    }
    // The Newton step needs only the ratio: scale both to a modest size.
    const Quad ratio = current / currentSlope;
    return {WideComplex(static_cast<Wide>(ratio.real()), static_cast<Wide>(ratio.imag())), WideComplex(1)};
}

// |E(j w)|^2 - |E(0)|^2 = prod (x + p^2) - prod p^2 in x = w^2, and its slope.
ValueAndSlope besselReflectionSquareAt(const std::vector<WideComplex>& poles, WideComplex x) {
    WideComplex product = 1, dcProduct = 1, slopeSum = 0;
    for (const WideComplex& pole : poles) {
        product *= x + pole * pole;
        dcProduct *= pole * pole;
        slopeSum += WideComplex(1) / (x + pole * pole);
    }
    return {product - dcProduct, product * slopeSum};
}

// Legendre polynomials P_0 .. P_m by Bonnet's recursion.
std::vector<RealPolynomial> legendrePolynomials(int m) {
    std::vector<RealPolynomial> p{{1}, {0, 1}};
    for (int k = 1; k < m; ++k) {
        RealPolynomial next(k + 2, 0);
        for (std::size_t i = 0; i < p[k].size(); ++i) next[i + 1] += (2 * k + 1) * p[k][i] / (k + 1);
        for (std::size_t i = 0; i < p[k - 1].size(); ++i) next[i] -= k * p[k - 1][i] / (k + 1);
        p.push_back(next);
    }
    p.resize(m + 1);
    return p;
}

// The optimum-L polynomial L_n(w^2) (Papoulis 1958, Fukada 1959): the
// integral from -1 to 2 w^2 - 1 of v(x)^2, times (x + 1) for even n, with
// v = sum a_i P_i the weighted Legendre sum that makes the slope at the
// pass edge the largest for a monotonic response. Odd n = 2k + 1: every
// a_i = 2i + 1; even n = 2k + 2: only the a_i with i of the parity of k.
// Scaled so that L_n(1) = 1.
RealPolynomial optimumLPolynomial(int n) {
    const int k = (n - 1) / 2;
    const std::vector<RealPolynomial> legendre = legendrePolynomials(k);
    RealPolynomial v(k + 1, 0);
    for (int i = 0; i <= k; ++i) {
        if (n % 2 == 0 && (i - k) % 2 != 0) continue;
        for (std::size_t j = 0; j < legendre[i].size(); ++j) v[j] += (2 * i + 1) * legendre[i][j];
    }
    RealPolynomial integrand = multiplyReal(v, v);
    if (n % 2 == 0) integrand = multiplyReal(integrand, {1, 1});
    RealPolynomial integral(integrand.size() + 1, 0);
    for (std::size_t j = 0; j < integrand.size(); ++j) integral[j + 1] = integrand[j] / (j + 1);
    Wide atMinusOne = 0;
    for (auto c = integral.rbegin(); c != integral.rend(); ++c) atMinusOne = -atMinusOne + *c;
    integral[0] -= atMinusOne;
    RealPolynomial inX = shiftedToUnitInterval(integral);
    Wide atOne = 0;
    for (const Wide c : inX) atOne += c;
    for (Wide& c : inX) c /= atOne;
    // The lowest coefficients vanish by construction (L = O(x) for odd n,
    // O(x^2) for even n); clear their rounding.
    inX[0] = 0;
    if (n % 2 == 0) inX[1] = 0;
    return inX;
}

// Gauss-Legendre nodes and weights on [-1, 1] (Newton on P_m from the
// Chebyshev guesses), exact for polynomials of degree up to 2m - 1.
void gaussLegendre(int m, std::vector<Wide>& nodes, std::vector<Wide>& weights) {
    nodes.assign(m, 0);
    weights.assign(m, 0);
    for (int i = 0; i < m; ++i) {
        Wide x = std::cos(std::numbers::pi_v<Wide> * (i + Wide(0.75)) / (m + Wide(0.5)));
        Wide slope = 1;
        for (int step = 0; step < 100; ++step) {
            Wide p0 = 1, p1 = x;
            for (int k = 2; k <= m; ++k) {
                const Wide p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            if (m == 1) p0 = 1;
            slope = m * (x * p1 - p0) / (x * x - 1);
            const Wide change = p1 / slope;
            x -= change;
            if (std::fabs(change) < 1e-19L) break;
        }
        nodes[i] = x;
        weights[i] = 2 / ((1 - x * x) * slope * slope);
    }
}

// The optimum-L function evaluated without its monomial coefficients,
// whose alternating large values cancel at high orders: v by the Legendre
// recurrence, the integral by Gauss-Legendre quadrature along the straight
// path from -1, and the slope as the integrand itself.
class OptimumLEvaluation {
public:
    explicit OptimumLEvaluation(int n) : n_(n), k_((n - 1) / 2) {
        gaussLegendre(k_ + 2, nodes_, weights_);
        scale_ = 1;
        scale_ = 1 / integral(WideComplex(1)).real();
    }

    // L_n(x) and dL_n/dx at x = w^2.
    ValueAndSlope at(WideComplex x) const {
        const WideComplex t = WideComplex(2) * x - WideComplex(1);
        return {integral(t), WideComplex(2) * scale_ * integrand(t)};
    }

private:
    WideComplex integrand(WideComplex u) const {
        WideComplex p0 = 1, p1 = u, sum = 0;
        for (int i = 0; i <= k_; ++i) {
            const WideComplex p = i == 0 ? p0 : p1;
            if (n_ % 2 == 1 || (i - k_) % 2 == 0) sum += static_cast<Wide>(2 * i + 1) * p;
            if (i >= 1) {
                const WideComplex next = (static_cast<Wide>(2 * i + 1) * u * p1 - static_cast<Wide>(i) * p0) /
                                         static_cast<Wide>(i + 1);
                p0 = p1;
                p1 = next;
            }
        }
        const WideComplex weight = n_ % 2 == 0 ? u + WideComplex(1) : WideComplex(1);
        return weight * sum * sum;
    }

    WideComplex integral(WideComplex t) const {
        const WideComplex half = (t + WideComplex(1)) / Wide(2);
        WideComplex sum = 0;
        for (std::size_t i = 0; i < nodes_.size(); ++i)
            sum += weights_[i] * integrand(WideComplex(-1) + half * (nodes_[i] + 1));
        return scale_ * half * sum;
    }

    int n_;
    int k_;
    Wide scale_ = 1;
    std::vector<Wide> nodes_, weights_;
};

// The left half-plane root s = -sqrt(-x) of every root x of a polynomial in
// x = w^2.
// x = w^2, polished with `evaluate`.
std::vector<WideComplex> leftRootsOfSquare(const RealPolynomial& inX,
                                           const std::function<ValueAndSlope(WideComplex)>& evaluate) {
    std::vector<WideComplex> xRoots = polynomialRoots(widened(inX));
    polishRoots(xRoots, evaluate);
    std::vector<WideComplex> roots;
    for (const WideComplex& x : xRoots) roots.push_back(-std::sqrt(-x));
    return roots;
}

}  // namespace

// Roots of the reverse Bessel polynomial (unit delay at DC), found on the
// polynomial scaled to roots of modulus near 1, then the frequency scaled so
// that the loss at w = 1 is the entered one. F from |E|^2 - |E(0)|^2.
LowPassFunction bessel(int order, const NormalisedScheme& scheme) {
    RealPolynomial theta = reverseBesselPolynomial(order);
    const Wide scale = std::pow(theta[0], Wide(1) / order);
    for (int k = 0; k <= order; ++k) theta[k] /= std::pow(scale, static_cast<Wide>(order - k));
    std::vector<WideComplex> poles = polynomialRoots(widened(theta));
    for (WideComplex& pole : poles) pole *= scale;
    polishRoots(poles, [order](WideComplex s) { return reverseBesselAt(order, s); });
    const Wide target = 1 + std::pow(rippleFactor(scheme.passLossDb), Wide(2));
    const Wide edge = frequencyOfLoss(poles, target);
    for (WideComplex& pole : poles) pole /= edge;

    LowPassFunction function;
    storeRoots(poles, function.poles);
    std::vector<WideComplex> stored(function.poles.begin(), function.poles.end());
    RealPolynomial square = squaredMagnitudeInX(stored);
    square[0] = 0;
    storeRoots(reflectionZerosFromSquare(square, 1,
                                         [&stored](WideComplex x) { return besselReflectionSquareAt(stored, x); }),
               function.reflectionZeros);
    setGainAtDc(function, 1);
    return function;
}

// |H|^2 = 1 / (1 + eps^2 L_n(w^2)): the poles from the roots of
// 1 + eps^2 L_n(x), the reflection zeros from those of L_n.
LowPassFunction legendre(int order, const NormalisedScheme& scheme) {
    const RealPolynomial l = optimumLPolynomial(order);
    const Wide epsilon2 = std::pow(rippleFactor(scheme.passLossDb), Wide(2));
    RealPolynomial denominator = l;
    for (Wide& c : denominator) c *= epsilon2;
    denominator[0] += 1;

    const OptimumLEvaluation evaluation(order);
    const auto denominatorAt = [&](WideComplex x) {
        const ValueAndSlope l = evaluation.at(x);
        return ValueAndSlope{WideComplex(1) + epsilon2 * l.value, epsilon2 * l.slope};
    };
    LowPassFunction function;
    storeRoots(leftRootsOfSquare(denominator, denominatorAt), function.poles);
    storeRoots(reflectionZerosFromSquare(l, order % 2 == 0 ? 2 : 1,
                                         [&](WideComplex x) { return evaluation.at(x); }),
               function.reflectionZeros);
    setGainAtDc(function, 1);
    return function;
}

}  // namespace varnel::filter::families
