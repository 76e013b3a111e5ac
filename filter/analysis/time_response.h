#pragma once
// The step and impulse response of a ladder in closed form. The ladder's
// transfer function (response.h: 2 sqrt(Rs / Rl) V_load / V_source) is
// formed as a ratio of polynomials from the chain matrices of its arms, with
// s scaled by a frequency of the ladder's own so that the coefficients stay
// near 1; its poles are the roots of the denominator and its partial
// fractions
//     H(s) = k + sum_i r_i / (s - p_i)         (simple poles)
// give
//     h(t) = k delta(t) + sum_i r_i exp(p_i t)
//     step(t) = H(0) + sum_i (r_i / p_i) exp(p_i t)      for t >= 0,
// evaluated directly at any time, without integrating anything.
#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::filter {

struct PartialFractions {
    double direct = 0;                         // k, the value at infinite frequency
    double dcGain = 0;                         // H(0)
    std::vector<std::complex<double>> poles;   // rad/s, in conjugate pairs
    std::vector<std::complex<double>> residues;
};

PartialFractions partialFractions(const Ladder& ladder);

double stepAt(const PartialFractions& fractions, double seconds);
// Without the direct term's impulse at t = 0.
double impulseAt(const PartialFractions& fractions, double seconds);

// Figures of the step response towards its final value H(0). Defined where
// the response settles to a final value that is not 0 (low-pass and
// band-reject); times from the step in seconds.
struct StepFigures {
    double finalValue = 0;
    double overshootPercent = 0;  // of the final value; 0 when never above it
    double riseSeconds = 0;       // from 10 % to 90 % of the final value
    double delaySeconds = 0;      // to 50 %
    double settle1Seconds = 0;    // after which it stays within 1 % of the final value
    double settle01Seconds = 0;   // within 0.1 %
};

std::optional<StepFigures> stepFigures(const PartialFractions& fractions);

// How long the slowest pole takes to decay to `fraction` of its start.
double decaySeconds(const PartialFractions& fractions, double fraction);

}  // namespace varnel::filter
