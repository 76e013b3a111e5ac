#include "varnel/filter/approximation/hyperbolic.h"

#include <cmath>

namespace varnel::filter {

namespace {
constexpr double kDecibelToNeper = 0.2302585093;  // ln(10) / 10
}  // namespace

double hyperbolicSine(double x) { return (std::exp(x) - std::exp(-x)) / 2; }

double hyperbolicCosine(double x) { return (std::exp(x) + std::exp(-x)) / 2; }

double inverseHyperbolicSine(double x) { return std::log(x + std::sqrt(x * x + 1)); }

double sumOfSquares(double x, double y) { return x * x + y * y; }

double powerRatio(double attenuationDb) { return std::exp(std::fabs(attenuationDb) * kDecibelToNeper); }

}  // namespace varnel::filter
