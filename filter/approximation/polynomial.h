#pragma once
// Polynomials with complex coefficients in extended precision, for the
// approximation and synthesis stages: the products of root factors, their
// evaluation and the roots of a polynomial. Coefficients are ascending:
// c[0] + c[1] x + ... + c[n] x^n.
#include <complex>
#include <functional>
#include <span>
#include <vector>

namespace varnel::filter {

using Wide = long double;
using WideComplex = std::complex<long double>;
using WidePolynomial = std::vector<WideComplex>;

// prod (x - root), monic.
WidePolynomial polynomialFromRoots(std::span<const WideComplex> roots);

WideComplex evaluate(const WidePolynomial& polynomial, WideComplex x);

// The roots of a polynomial of degree >= 1 whose leading coefficient is not
// zero, by the simultaneous Aberth-Ehrlich iteration, each root then polished
// by Newton steps on the whole polynomial. Simple roots come out to nearly
// the working precision; multiple roots lose digits, so callers split off
// the roots they know.
std::vector<WideComplex> polynomialRoots(const WidePolynomial& polynomial);

// A function's value and derivative at a point (or any pair with the same
// ratio: a Newton step needs only value / slope).
struct ValueAndSlope {
    WideComplex value;
    WideComplex slope;
};

// Newton steps on each root with an evaluation that is better conditioned
// than the coefficients (a recurrence, a product, a quadrature); a root
// stays where a step would no longer shrink.
void polishRoots(std::vector<WideComplex>& roots, const std::function<ValueAndSlope(WideComplex)>& evaluate);

// a(x) b(x).
WidePolynomial multiply(const WidePolynomial& a, const WidePolynomial& b);

// p(-x).
WidePolynomial mirrored(const WidePolynomial& polynomial);

}  // namespace varnel::filter
