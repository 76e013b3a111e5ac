// The approximation stage: the family dispatch, the shared helpers, the
// classical all-pole families and the inverse Chebyshev function.

#include "varnel/filter/approximation/approximation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>

#include "varnel/filter/approximation/approximation_families.h"

namespace varnel::filter {

namespace families {

Wide rippleFactor(double lossDb) {
    return std::sqrt(std::expm1(static_cast<Wide>(lossDb) * std::log(Wide(10)) / 10));
}

void storeRoots(const std::vector<WideComplex>& roots, std::vector<std::complex<double>>& target) {
    std::vector<WideComplex> upper;
    std::vector<Wide> real;
    for (const WideComplex& root : roots) {
        const Wide scale = std::max(std::abs(root), Wide(1));
        if (std::fabs(root.imag()) <= 1e-15L * scale)
            real.push_back(root.real());
        else if (root.imag() > 0)
            upper.push_back(root);
    }
    std::sort(upper.begin(), upper.end(), [](WideComplex a, WideComplex b) { return a.imag() < b.imag(); });
    std::sort(real.begin(), real.end(), [](Wide a, Wide b) { return a > b; });
    target.clear();
    for (const WideComplex& root : upper) {
        target.emplace_back(static_cast<double>(root.real()), static_cast<double>(root.imag()));
        target.push_back(std::conj(target.back()));
    }
    for (const Wide value : real) target.emplace_back(static_cast<double>(value), 0.0);
}

void setGainAtDc(LowPassFunction& function, double dcMagnitude) {
    Wide product = 1;
    for (const auto& pole : function.poles) product *= std::abs(static_cast<WideComplex>(pole));
    for (const double zero : function.zeroRadPerS) product /= static_cast<Wide>(zero) * zero;
    function.gain = static_cast<double>(product * dcMagnitude);
}

namespace {

// s / sqrt(a + b s^2), the image of a point of the s plane under the map of
// w^2; the branch keeps the side of the j w axis and the sign of j w.
WideComplex mappedPoint(WideComplex s, Wide a, Wide b) {
    WideComplex image = s / std::sqrt(a + b * s * s);
    if (s.real() < 0 && image.real() > 0) image = -image;
    return image;
}

std::vector<WideComplex> widened(const std::vector<std::complex<double>>& values) {
    return {values.begin(), values.end()};
}

}  // namespace

void moveHighestZeroToInfinity(LowPassFunction& function, double anchorRadPerS) {
    const Wide highest = function.zeroRadPerS.back();
    const Wide anchor = anchorRadPerS;
    const Wide b = 1 / (highest * highest - anchor * anchor);
    const Wide a = 1 + b * anchor * anchor;
    std::vector<WideComplex> poles = widened(function.poles);
    for (WideComplex& pole : poles) pole = mappedPoint(pole, a, b);
    std::vector<WideComplex> reflection = widened(function.reflectionZeros);
    for (WideComplex& zero : reflection) zero = mappedPoint(zero, a, b);
    function.zeroRadPerS.pop_back();
    for (double& zero : function.zeroRadPerS) {
        const Wide w = zero;
        zero = static_cast<double>(w / std::sqrt(a - b * w * w));
    }
    const Wide edge = function.naturalStopEdge;
    function.naturalStopEdge = static_cast<double>(edge / std::sqrt(a - b * edge * edge));
    storeRoots(poles, function.poles);
    storeRoots(reflection, function.reflectionZeros);
}

std::vector<WideComplex> reflectionZerosFromSquare(const std::vector<Wide>& squareInX, int rootsAtZero,
                                                   const std::function<ValueAndSlope(WideComplex)>& evaluate) {
    std::vector<WideComplex> zeros(rootsAtZero, WideComplex(0));
    const WidePolynomial rest(squareInX.begin() + rootsAtZero, squareInX.end());
    if (rest.size() < 2) return zeros;
    std::vector<WideComplex> roots = polynomialRoots(rest);
    polishRoots(roots, evaluate);
    for (const WideComplex& x : roots) zeros.push_back(-std::sqrt(-x));
    return zeros;
}

// Poles on a circle of radius eps^(-1/n), so that |H|^2 = 1 / (1 + eps^2 w^2n)
// has the entered loss at w = 1; every reflection zero at the origin.
LowPassFunction butterworth(int order, const NormalisedScheme& scheme) {
    LowPassFunction function;
    const Wide radius = std::pow(rippleFactor(scheme.passLossDb), Wide(-1) / order);
    std::vector<WideComplex> poles;
    for (int k = 1; k <= order; ++k) {
        const Wide angle = std::numbers::pi_v<Wide> * (order + 2 * k - 1) / (2 * order);
        poles.push_back(std::polar(radius, angle));
    }
    storeRoots(poles, function.poles);
    function.reflectionZeros.assign(order, 0.0);
    setGainAtDc(function, 1);
    return function;
}

// Poles -sinh(v) sin(theta_k) + j cosh(v) cos(theta_k), v = asinh(1 / eps) / n,
// theta_k = (2k - 1) pi / 2n; the reflection zeros j cos(theta_k) are the
// zeros of T_n.
LowPassFunction chebyshev(int order, const NormalisedScheme& scheme) {
    LowPassFunction function;
    const Wide epsilon = rippleFactor(scheme.passLossDb);
    const Wide v = std::asinh(1 / epsilon) / order;
    std::vector<WideComplex> poles, reflection;
    for (int k = 1; k <= order; ++k) {
        const Wide theta = std::numbers::pi_v<Wide> * (2 * k - 1) / (2 * order);
        poles.emplace_back(-std::sinh(v) * std::sin(theta), std::cosh(v) * std::cos(theta));
        reflection.emplace_back(0, 2 * k - 1 == order ? 0 : std::cos(theta));
    }
    storeRoots(poles, function.poles);
    storeRoots(reflection, function.reflectionZeros);
    setGainAtDc(function, order % 2 == 0 ? static_cast<double>(1 / std::hypot(Wide(1), epsilon)) : 1.0);
    return function;
}

// The reciprocal of the Chebyshev function of the stop band: poles and
// zeros those of the Chebyshev function of ripple 1 / eps_s, inverted and
// scaled by the stop edge; every reflection zero at the origin.
LowPassFunction inverseChebyshev(int order, const NormalisedScheme& scheme) {
    LowPassFunction function;
    const Wide edge = scheme.stopEdge;
    const Wide v = std::asinh(rippleFactor(scheme.stopLossDb)) / order;
    std::vector<WideComplex> poles;
    for (int k = 1; k <= order; ++k) {
        const Wide theta = std::numbers::pi_v<Wide> * (2 * k - 1) / (2 * order);
        const WideComplex chebyshevPole(-std::sinh(v) * std::sin(theta), std::cosh(v) * std::cos(theta));
        poles.push_back(edge / chebyshevPole);
        if (2 * k <= order) function.zeroRadPerS.push_back(static_cast<double>(edge / std::cos(theta)));
    }
    std::sort(function.zeroRadPerS.begin(), function.zeroRadPerS.end());
    storeRoots(poles, function.poles);
    function.reflectionZeros.assign(order, 0.0);
    function.naturalStopEdge = scheme.stopEdge;
    if (order % 2 == 0) moveHighestZeroToInfinity(function, scheme.stopEdge);
    setGainAtDc(function, 1);
    return function;
}

}  // namespace families

bool hasFiniteZeros(Approximation approximation) {
    return approximation == Approximation::InverseChebyshev || approximation == Approximation::Elliptic;
}

namespace {

void checkScheme(Approximation approximation, int order, const NormalisedScheme& scheme) {
    if (order < kLowestFunctionOrder || order > kHighestFunctionOrder)
        throw std::invalid_argument("the order must be from " + std::to_string(kLowestFunctionOrder) + " to " +
                                    std::to_string(kHighestFunctionOrder));
    if (!(scheme.passLossDb > 0)) throw std::invalid_argument("the pass-band loss must be above 0 dB");
    if (hasFiniteZeros(approximation) && !(scheme.stopLossDb > scheme.passLossDb))
        throw std::invalid_argument("the stop-band loss must exceed the pass-band loss");
    if (approximation == Approximation::InverseChebyshev && !(scheme.stopEdge > 1))
        throw std::invalid_argument("the stop edge must lie above the pass edge");
}

LowPassFunction computeFamily(Approximation approximation, int order, const NormalisedScheme& scheme) {
    switch (approximation) {
        case Approximation::Butterworth: return families::butterworth(order, scheme);
        case Approximation::Chebyshev: return families::chebyshev(order, scheme);
        case Approximation::InverseChebyshev: return families::inverseChebyshev(order, scheme);
        case Approximation::Elliptic: return families::elliptic(order, scheme);
        case Approximation::Bessel: return families::bessel(order, scheme);
        case Approximation::Legendre: return families::legendre(order, scheme);
    }
    return {};
}

bool finite(std::complex<double> value) { return std::isfinite(value.real()) && std::isfinite(value.imag()); }

bool allFinite(const LowPassFunction& function) {
    if (!std::isfinite(function.gain) || !std::isfinite(function.naturalStopEdge)) return false;
    for (const auto& pole : function.poles)
        if (!finite(pole)) return false;
    for (const auto& zero : function.reflectionZeros)
        if (!finite(zero)) return false;
    for (const double zero : function.zeroRadPerS)
        if (!std::isfinite(zero)) return false;
    return true;
}

// Whether the elliptic function came out as asked. Far above the order the
// losses need, the modulus lies within a few units of the last place of 1:
// the poles crowd onto the j w axis and the losses at the edges drift, or
// the complete integral of a modulus rounded to 1 is not defined at all.
// A function that misses either edge loss by more than a part in 10^6, or
// has a pole off the left half-plane, is not the function asked for.
bool ellipticHolds(const LowPassFunction& function, const NormalisedScheme& scheme) {
    if (!allFinite(function) || !(function.naturalStopEdge > 1)) return false;
    for (const auto& pole : function.poles)
        if (!(pole.real() < 0)) return false;
    const auto near = [](double loss, double wanted) { return std::fabs(loss - wanted) <= 1e-6 * wanted; };
    return near(lossDbAt(function, 1), scheme.passLossDb) &&
           near(lossDbAt(function, function.naturalStopEdge), scheme.stopLossDb);
}

std::optional<LowPassFunction> faithfulElliptic(int order, const NormalisedScheme& scheme) {
    try {
        LowPassFunction function = families::elliptic(order, scheme);
        if (ellipticHolds(function, scheme)) return function;
    } catch (const std::domain_error&) {
    } catch (const std::overflow_error&) {
    }
    return std::nullopt;
}

[[noreturn]] void refuseElliptic(int order, const NormalisedScheme& scheme) {
    std::string message = "the elliptic function of order " + std::to_string(order) +
                          " cannot be computed for these losses (its poles fall onto the frequency axis); ";
    for (int lower = order - 1; lower >= kLowestFunctionOrder; --lower)
        if (faithfulElliptic(lower, scheme))
            throw std::invalid_argument(message + "the highest order that can is " + std::to_string(lower));
    throw std::invalid_argument(message + "no order can");
}

}  // namespace

LowPassFunction approximate(Approximation approximation, int order, const NormalisedScheme& scheme) {
    checkScheme(approximation, order, scheme);
    LowPassFunction function;
    if (approximation == Approximation::Elliptic) {
        auto elliptic = faithfulElliptic(order, scheme);
        if (!elliptic) refuseElliptic(order, scheme);
        function = std::move(*elliptic);
    } else {
        function = computeFamily(approximation, order, scheme);
        if (!allFinite(function))
            throw std::invalid_argument("the function cannot be computed in double precision for this scheme");
    }
    function.approximation = approximation;
    function.order = order;
    return function;
}

std::complex<double> transferAt(const LowPassFunction& function, std::complex<double> s) {
    WideComplex value = function.gain;
    const WideComplex z = s;
    for (const double zero : function.zeroRadPerS) value *= z * z + static_cast<Wide>(zero) * zero;
    for (const auto& pole : function.poles) value /= z - static_cast<WideComplex>(pole);
    return {static_cast<double>(value.real()), static_cast<double>(value.imag())};
}

double lossDbAt(const LowPassFunction& function, double radPerS) {
    return -20 * std::log10(std::abs(transferAt(function, {0, radPerS})));
}

}  // namespace varnel::filter
