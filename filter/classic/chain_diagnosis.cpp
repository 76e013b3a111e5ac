// When a Sallen-Key chain has no solution: the gain that would give its
// sections the Q they need, found with the same solver that failed, and the
// section that needs the most.

#include <algorithm>
#include <cmath>

#include "varnel/filter/design.h"
#include "varnel/filter/classic/section_equations.h"

namespace varnel::filter {
namespace {

// A gain of 3 makes an equal-part second-order section oscillate; the search
// stays below it.
constexpr double kGainCeiling = 3;

bool solves(const Requirements& requirements, const OrderEstimate& estimate, int order, const ActiveOptions& options) {
    return std::holds_alternative<SallenKeyChain>(designActiveChain(requirements, estimate, order, options));
}

// Q = sqrt(a0 a2) / a1 of a0 + a1 p + a2 p^2; 0.5 or less for real poles.
double qualityOf(double a0, double a1, double a2) { return a1 > 0 ? std::sqrt(a0 * a2) / a1 : 0; }

// The complex pair of 1 + c1 p + c2 p^2 + c3 p^3: the real root found by
// bisection (it is negative for a stable section), the quadratic left after
// dividing it out.
double thirdOrderQuality(const std::array<double, 4>& c) {
    auto value = [&c](double p) { return ((c[3] * p + c[2]) * p + c[1]) * p + 1; };
    double low = -1, high = 0;
    while (value(low) > 0 && low > -1e12) low *= 2;
    for (int k = 0; k < 200; ++k) {
        const double middle = (low + high) / 2;
        (value(middle) > 0 ? high : low) = middle;
    }
    const double root = (low + high) / 2;
    // c3 p^3 + c2 p^2 + c1 p + 1 = (p - root)(c3 p^2 + q1 p + q0)
    const double q1 = c[2] + c[3] * root;
    const double q0 = c[1] + q1 * root;
    return qualityOf(q0, q1, c[3]);
}

std::vector<double> sectionQualities(const Requirements& requirements, const SallenKeyChain& chain,
                                     const ActiveOptions& options) {
    const int order = static_cast<int>(chain.normalizedValue.size()) - 1;
    const SectionEquations equations = sectionEquationsFor(requirements, order, options);
    Unknowns x{};
    std::copy(chain.normalizedValue.begin(), chain.normalizedValue.end(), x.begin());
    std::vector<double> qualities;
    for (const SectionPolynomial& section : equations.sectionPolynomials(x))
        qualities.push_back(section.degree == 2
                                ? qualityOf(section.coefficient[0], section.coefficient[1], section.coefficient[2])
                                : thirdOrderQuality(section.coefficient));
    return qualities;
}

// The smallest gain in hundredths above the chosen one with which the chain
// solves, by bisection between a failing and a solving gain; 0 for none.
double leastSolvingGain(const Requirements& requirements, const OrderEstimate& estimate, int order,
                        ActiveOptions options) {
    double failing = options.gain;
    double solving = 0;
    for (double gain : {1.5, 2.0, 2.5, 2.9, 2.99}) {
        if (gain <= failing) continue;
        options.gain = gain;
        if (solves(requirements, estimate, order, options)) {
            solving = gain;
            break;
        }
        failing = gain;
    }
    if (solving == 0) return 0;
    while (solving - failing > 0.005) {
        options.gain = (failing + solving) / 2;
        (solves(requirements, estimate, order, options) ? solving : failing) = options.gain;
    }
    options.gain = std::ceil(solving * 100 - 1e-9) / 100;
    return options.gain < kGainCeiling && solves(requirements, estimate, order, options) ? options.gain : 0;
}

}  // namespace

std::optional<QualityShortfall> diagnoseNoSolution(const Requirements& requirements, const OrderEstimate& estimate,
                                                   int order, const ActiveOptions& options) {
    if (solves(requirements, estimate, order, options)) return std::nullopt;
    QualityShortfall shortfall;
    shortfall.leastGain = leastSolvingGain(requirements, estimate, order, options);
    ActiveOptions other = options;
    other.equal = options.equal == EqualParts::Capacitors ? EqualParts::Resistors : EqualParts::Capacitors;
    ActiveOptions solvingOptions = options;
    solvingOptions.gain = shortfall.leastGain;
    if (shortfall.leastGain == 0) solvingOptions = other;
    const ActiveOutcome outcome = designActiveChain(requirements, estimate, order, solvingOptions);
    const auto* chain = std::get_if<SallenKeyChain>(&outcome);
    if (!chain) return std::nullopt;
    shortfall.otherPartsSolve = solves(requirements, estimate, order, other);
    const auto qualities = sectionQualities(requirements, *chain, solvingOptions);
    const auto highest = std::max_element(qualities.begin(), qualities.end());
    shortfall.section = static_cast<int>(highest - qualities.begin()) + 1;
    shortfall.neededQ = *highest;
    return shortfall;
}

}  // namespace varnel::filter
