#pragma once
// The approximation stage: for a filter family, an order and the losses of
// the scheme, the normalised low-pass transfer function
//
//     H(s) = gain * prod_i (s^2 + zero_i^2) / prod_k (s - pole_k)
//
// with s normalised to the pass edge (1 rad/s). It is the first stage of a
// design and any synthesis (LC ladder, active sections) starts from it.
//
// The function is that of a doubly terminated lossless two-port: |H(j w)| <= 1,
// and 1 - |H|^2 = |F(j w)|^2 / |E(j w)|^2 with E = prod (s - pole) and the
// monic characteristic polynomial F = prod (s - reflectionZero), so that
// E E* = P P* + F F* (Feldtkeller), P the numerator of H. Pure computation.
#include <complex>
#include <vector>

namespace varnel::filter {

// The filter families. Chebyshev and Butterworth keep their first places: the
// order of the choices is that of the stored designs.
enum class Approximation {
    Chebyshev,         // equiripple pass band, all poles
    Butterworth,       // maximally flat pass band, all poles
    InverseChebyshev,  // maximally flat pass band, equiripple stop band with notches
    Elliptic,          // equiripple pass and stop band with notches (Cauer)
    Bessel,            // maximally flat group delay, all poles
    Legendre,          // the steepest monotonic pass band (optimum L), all poles
};

// Whether the family places transmission zeros at finite frequencies.
bool hasFiniteZeros(Approximation approximation);

// The scheme in the normalised frequency of the pass edge. Losses are
// positive dB.
struct NormalisedScheme {
    double passLossDb = 1;   // the loss at the pass edge w = 1
    double stopLossDb = 40;  // elliptic and inverse Chebyshev: the least loss of the stop band
    double stopEdge = 2;     // inverse Chebyshev: where the stop band starts (> 1)
};

// The normalised low-pass function. Every family has its pass edge at w = 1:
// - Butterworth, Chebyshev, elliptic, Bessel and Legendre have exactly
//   passLossDb there (Butterworth is not the 3-dB function, Bessel not the
//   unit-delay one: both are scaled in frequency to that loss);
// - inverse Chebyshev has exactly stopLossDb from stopEdge on and at most
//   passLossDb at w = 1 when the order suffices;
// - elliptic keeps passLossDb and stopLossDb; its stop edge follows from the
//   order (naturalStopEdge).
// Even orders of elliptic and inverse Chebyshev are the modified type that a
// doubly terminated LC ladder can realise: the highest transmission zero of
// the classical function is moved to infinity by the map
//     w_old^2 = a w^2 / (1 + b w^2),
// which keeps the pass edge (elliptic) or the stop edge (inverse Chebyshev)
// in place, so the attenuation at infinity is infinite. The elliptic one
// keeps its loss at DC (passLossDb), so its ladder has unequal terminations
// as the even-order Chebyshev ladder; the inverse Chebyshev one has 0 dB at
// DC and equal terminations.
struct LowPassFunction {
    Approximation approximation = Approximation::Butterworth;
    int order = 0;
    // Left half-plane, n of them; complex ones in conjugate pairs (positive
    // imaginary part first), a real one last.
    std::vector<std::complex<double>> poles;
    // Finite transmission zeros: H(+-j w) = 0 for every w here, ascending.
    std::vector<double> zeroRadPerS;
    // The roots of F, n of them (on the j w axis for all but Bessel and
    // Legendre), conjugate pairs adjacent: where the loss is 0 dB.
    std::vector<std::complex<double>> reflectionZeros;
    double gain = 1;
    // Where the stop band of the elliptic and inverse Chebyshev functions
    // begins (its loss at least stopLossDb beyond), 0 for the others.
    double naturalStopEdge = 0;
};

// The lowest and highest order each family is computed for: up to 20 every
// pole, zero and reflection zero holds at least nine significant digits.
constexpr int kLowestFunctionOrder = 1;
constexpr int kHighestFunctionOrder = 20;

// Throws std::invalid_argument for an order outside the limits or losses
// that make no function (passLossDb <= 0, stopLossDb <= passLossDb for the
// families with a stop band, stopEdge <= 1 for inverse Chebyshev).
LowPassFunction approximate(Approximation approximation, int order, const NormalisedScheme& scheme);

// H(s) of the function at one point of the complex plane.
std::complex<double> transferAt(const LowPassFunction& function, std::complex<double> s);

// The loss -20 log10 |H(j w)| in dB, positive.
double lossDbAt(const LowPassFunction& function, double radPerS);

}  // namespace varnel::filter
