// The equal-termination form of even-order functions and the flat
// transmission factor of unequal terminations.

#include "varnel/filter/approximation/termination_forms.h"

#include <algorithm>
#include <cmath>

#include "varnel/filter/approximation/approximation_families.h"

namespace varnel::filter {

namespace {

// The root of s^2 = square on the chosen side of the j w axis; a root on
// the axis keeps the sign of `sign`'s imaginary part.
WideComplex rootOnSide(WideComplex square, bool left, Wide imaginarySign) {
    WideComplex root = std::sqrt(square);
    if (std::fabs(root.real()) <= 1e-15L * std::abs(root)) {
        root = WideComplex(0, std::fabs(root.imag()) * (imaginarySign < 0 ? -1 : 1));
    } else if ((root.real() < 0) != left) {
        root = -root;
    }
    return root;
}

std::vector<WideComplex> widened(const std::vector<std::complex<double>>& values) {
    return {values.begin(), values.end()};
}

}  // namespace

LowPassFunction withReflectionZeroAtDc(const LowPassFunction& function) {
    Wide lowest = 0;
    bool found = false;
    for (const auto& zero : function.reflectionZeros) {
        const Wide w = std::fabs(static_cast<Wide>(zero.imag()));
        if (!found || w < lowest) lowest = w;
        found = true;
    }
    const Wide c = lowest * lowest;
    const Wide a = 1 - c;
    LowPassFunction mapped = function;
    // s_old^2 = a s^2 - c, so s^2 = (s_old^2 + c) / a.
    std::vector<WideComplex> poles;
    for (const WideComplex& pole : widened(function.poles)) poles.push_back(rootOnSide((pole * pole + c) / a, true, 1));
    std::vector<WideComplex> reflection;
    for (const auto& zero : function.reflectionZeros) {
        const Wide w = std::fabs(static_cast<Wide>(zero.imag()));
        const Wide moved = w == lowest ? 0 : std::sqrt((w * w - c) / a);
        reflection.emplace_back(0, zero.imag() < 0 ? -moved : moved);
    }
    for (double& zero : mapped.zeroRadPerS) zero = static_cast<double>(std::sqrt((Wide(zero) * zero - c) / a));
    if (mapped.naturalStopEdge > 0) {
        const Wide edge = function.naturalStopEdge;
        mapped.naturalStopEdge = static_cast<double>(std::sqrt((edge * edge - c) / a));
    }
    families::storeRoots(poles, mapped.poles);
    families::storeRoots(reflection, mapped.reflectionZeros);
    families::setGainAtDc(mapped, 1);
    return mapped;
}

std::optional<LowPassFunction> withFlatTransmission(const LowPassFunction& function, double factor,
                                                    bool positiveReflectionAtDc) {
    // In y = s^2: E E* = prod (p^2 - y), P P* = gain^2 prod (y + z^2)^2.
    const Wide k2 = Wide(factor) * factor;
    const Wide gain2 = Wide(function.gain) * function.gain;
    WidePolynomial ee{WideComplex(1)}, pp{WideComplex(gain2)};
    for (const WideComplex& pole : widened(function.poles)) ee = multiply(ee, {pole * pole, WideComplex(-1)});
    for (const double zero : function.zeroRadPerS) {
        const WidePolynomial factorOfZero{WideComplex(Wide(zero) * zero), WideComplex(1)};
        pp = multiply(pp, multiply(factorOfZero, factorOfZero));
    }
    WidePolynomial square = ee;
    for (std::size_t k = 0; k < pp.size(); ++k) square[k] -= k2 * pp[k];
    for (WideComplex& coefficient : square) coefficient = coefficient.real();
    while (square.size() > 1 && square.back() == WideComplex(0)) square.pop_back();
    std::vector<WideComplex> squares = polynomialRoots(square);
    // The products are far better conditioned than the coefficients.
    polishRoots(squares, [&](WideComplex y) {
        WideComplex e = 1, eSlope = 0, p = gain2 * k2, pSlope = 0;
        for (const WideComplex& pole : widened(function.poles)) {
            e *= pole * pole - y;
            eSlope -= Wide(1) / (pole * pole - y);
        }
        for (const double zero : function.zeroRadPerS) {
            const WideComplex f = y + Wide(zero) * zero;
            p *= f * f;
            pSlope += Wide(2) / f;
        }
        return ValueAndSlope{e - p, e * eSlope - p * pSlope};
    });
    std::vector<WideComplex> roots;
    for (const WideComplex& y : squares) roots.push_back(rootOnSide(y, true, 1));
    LowPassFunction result = function;
    families::storeRoots(roots, result.reflectionZeros);
    result.gain = function.gain * factor;
    if (!positiveReflectionAtDc) {
        auto real = std::find_if(result.reflectionZeros.begin(), result.reflectionZeros.end(),
                                 [](const std::complex<double>& zero) { return zero.imag() == 0; });
        if (real == result.reflectionZeros.end()) return std::nullopt;
        *real = -*real;
    }
    return result;
}

}  // namespace varnel::filter
