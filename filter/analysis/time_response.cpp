#include "varnel/filter/analysis/time_response.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "varnel/filter/analysis/network.h"
#include "varnel/filter/approximation/polynomial.h"

namespace varnel::filter {
namespace {

// A ratio of real polynomials in the scaled s, ascending coefficients.
struct Rational {
    WidePolynomial numerator;
    WidePolynomial denominator;
};

WidePolynomial added(const WidePolynomial& a, const WidePolynomial& b) {
    WidePolynomial sum(std::max(a.size(), b.size()));
    for (std::size_t k = 0; k < a.size(); ++k) sum[k] += a[k];
    for (std::size_t k = 0; k < b.size(); ++k) sum[k] += b[k];
    return sum;
}

WidePolynomial scaled(WidePolynomial p, Wide factor) {
    for (auto& c : p) c *= factor;
    return p;
}

// slope s + inverseSlope / s = (slope s^2 + inverseSlope) / s, a pure L or
// C without the common factor s; its reciprocal upside down.
Rational immittanceOf(const Reactance& reactance, double omega0) {
    const Wide a = static_cast<Wide>(reactance.slope) * omega0;
    const Wide b = static_cast<Wide>(reactance.inverseSlope) / omega0;
    Rational r;
    if (b == 0) r = {{0, a}, {1}};
    else if (a == 0) r = {{b}, {0, 1}};
    else r = {{b, 0, a}, {0, 1}};
    if (reactance.reciprocal) std::swap(r.numerator, r.denominator);
    return r;
}

// Pieces joined in series add as impedances, in parallel as admittances.
Rational joinedImpedance(const LadderBranch& branch, double omega0) {
    Rational sum{{0}, {1}};
    for (const Reactance& piece : branch.pieces) {
        Rational z = immittanceOf(piece, omega0);
        if (branch.joining == Joining::Parallel) std::swap(z.numerator, z.denominator);
        sum = {added(multiply(sum.numerator, z.denominator), multiply(z.numerator, sum.denominator)),
               multiply(sum.denominator, z.denominator)};
    }
    if (branch.joining == Joining::Parallel) std::swap(sum.numerator, sum.denominator);
    return sum;
}

// A frequency of the ladder's own: the geometric mean of what its parts
// set at the mean of its terminations.
double ownFrequency(const LadderNetwork& network) {
    const double ohm = std::sqrt(network.sourceOhm * network.loadOhm);
    double logSum = 0;
    int count = 0;
    auto add = [&](const Reactance& r, bool impedance) {
        const double a = impedance ? r.slope / ohm : r.slope * ohm;
        const double b = impedance ? r.inverseSlope / ohm : r.inverseSlope * ohm;
        if (a > 0 && b > 0) logSum += 0.5 * std::log(b / a);
        else if (a > 0) logSum += -std::log(a);
        else if (b > 0) logSum += std::log(b);
        else return;
        ++count;
    };
    for (const auto& branch : network.branches) {
        if (branch.pieces.empty()) add(branch.reactance, (branch.arm == Arm::Series) != branch.reactance.reciprocal);
        for (const auto& piece : branch.pieces) add(piece, !piece.reciprocal);
    }
    return count ? std::exp(logSum / count) : 1.0;
}

WideComplex derivativeAt(const WidePolynomial& p, WideComplex x) {
    WideComplex value = 0;
    for (std::size_t k = p.size(); k-- > 1;) value = value * x + p[k] * static_cast<Wide>(k);
    return value;
}

void trim(WidePolynomial& p) {
    Wide largest = 0;
    for (const auto& c : p) largest = std::max(largest, std::abs(c));
    while (p.size() > 1 && std::abs(p.back()) <= largest * 1e-30L) p.pop_back();
}

}  // namespace

PartialFractions partialFractions(const Ladder& ladder) {
    const LadderNetwork network = networkOf(ladder);
    const double omega0 = ownFrequency(network);
    // The chain matrix from the load to the source, every entry over the
    // product of the arms' denominators (the numerator of H).
    WidePolynomial a{1}, b{0}, c{0}, d{1}, common{1};
    for (const auto& branch : network.branches) {
        Rational arm = branch.pieces.empty() ? immittanceOf(branch.reactance, omega0) : joinedImpedance(branch, omega0);
        if (!branch.pieces.empty() && branch.arm == Arm::Shunt) std::swap(arm.numerator, arm.denominator);
        // [[D, N], [0, D]] for a series impedance, [[D, 0], [N, D]] for a shunt admittance, times the matrix so far.
        const auto& n = arm.numerator;
        const auto& q = arm.denominator;
        if (branch.arm == Arm::Series) {
            a = added(multiply(q, a), multiply(n, c));
            b = added(multiply(q, b), multiply(n, d));
            c = multiply(q, c);
            d = multiply(q, d);
        } else {
            c = added(multiply(n, a), multiply(q, c));
            d = added(multiply(n, b), multiply(q, d));
            a = multiply(q, a);
            b = multiply(q, b);
        }
        common = multiply(common, q);
    }
    const Wide rs = network.sourceOhm, rl = network.loadOhm;
    // V_load / V_source = Rl / (A Rl + B + Rs (C Rl + D)), times 2 sqrt(Rs / Rl).
    WidePolynomial denominator = added(added(scaled(a, rl), b), scaled(added(scaled(c, rl), d), rs));
    WidePolynomial numerator = scaled(common, rl * 2 * std::sqrt(rs / rl));
    trim(denominator);
    trim(numerator);
    // Arms of resonators may leave a factor s in both (a pole and a zero at
    // 0 that cancel): the lowest coefficients are then exact zeros.
    while (numerator.size() > 1 && denominator.size() > 1 && numerator.front() == WideComplex(0) &&
           denominator.front() == WideComplex(0)) {
        numerator.erase(numerator.begin());
        denominator.erase(denominator.begin());
    }
    PartialFractions fractions;
    if (numerator.size() == denominator.size())
        fractions.direct = static_cast<double>((numerator.back() / denominator.back()).real());
    fractions.dcGain = static_cast<double>((numerator.front() / denominator.front()).real());
    if (denominator.size() < 2) return fractions;
    const auto poles = polynomialRoots(denominator);
    for (const auto& p : poles) {
        // Residue of H(s) = N(s / w0) / E(s / w0) at s = w0 p: w0 N(p) / E'(p),
        // less the direct term's share when the degrees are equal.
        WideComplex residue = evaluate(numerator, p) / derivativeAt(denominator, p);
        if (numerator.size() == denominator.size())
            residue = (evaluate(numerator, p) - static_cast<Wide>(fractions.direct) * evaluate(denominator, p)) /
                      derivativeAt(denominator, p);
        fractions.poles.push_back(std::complex<double>(p) * omega0);
        fractions.residues.push_back(std::complex<double>(residue) * omega0);
    }
    return fractions;
}

double stepAt(const PartialFractions& fractions, double seconds) {
    if (seconds < 0) return 0;
    std::complex<double> sum = fractions.dcGain;
    for (std::size_t k = 0; k < fractions.poles.size(); ++k)
        sum += fractions.residues[k] / fractions.poles[k] * std::exp(fractions.poles[k] * seconds);
    return sum.real();
}

double impulseAt(const PartialFractions& fractions, double seconds) {
    if (seconds < 0) return 0;
    std::complex<double> sum = 0;
    for (std::size_t k = 0; k < fractions.poles.size(); ++k)
        sum += fractions.residues[k] * std::exp(fractions.poles[k] * seconds);
    return sum.real();
}

double decaySeconds(const PartialFractions& fractions, double fraction) {
    double slowest = 0;
    for (const auto& p : fractions.poles)
        if (p.real() < 0 && (slowest == 0 || -p.real() < slowest)) slowest = -p.real();
    return slowest > 0 ? -std::log(fraction) / slowest : 0;
}

namespace {

// The first time in [from, to] at which step - level changes sign, narrowed
// by bisection on the closed form.
double crossing(const PartialFractions& fractions, double level, double from, double to) {
    for (int k = 0; k < 60; ++k) {
        const double middle = 0.5 * (from + to);
        if ((stepAt(fractions, middle) - level) * (stepAt(fractions, from) - level) <= 0) to = middle;
        else from = middle;
    }
    return 0.5 * (from + to);
}

}  // namespace

std::optional<StepFigures> stepFigures(const PartialFractions& fractions) {
    const double final = fractions.dcGain;
    if (!(std::abs(final) > 1e-9) || fractions.poles.empty()) return std::nullopt;
    // Sampled until the slowest pole has decayed far below 0.1 %, every
    // crossing then narrowed on the closed form.
    const double end = decaySeconds(fractions, 1e-7);
    constexpr int kSamples = 4000;
    const double dt = end / kSamples;
    StepFigures figures{final, 0, 0, 0, 0, 0};
    double peak = 0, t10 = -1, t90 = -1, t50 = -1;
    // The last entry into a band: between two samples at a level, or the
    // last sample outside it (level 0).
    struct Entry {
        double from = 0, to = 0, level = 0;
    };
    Entry entry1, entry01;
    double previousT = 0, previous = stepAt(fractions, 0) / final;
    for (int k = 1; k <= kSamples; ++k) {
        const double t = k * dt;
        const double value = stepAt(fractions, t) / final;
        peak = std::max(peak, value);
        auto firstAt = [&](double level, double& at) {
            if (at < 0 && previous < level && value >= level) at = crossing(fractions, level * final, previousT, t);
        };
        firstAt(0.1, t10);
        firstAt(0.5, t50);
        firstAt(0.9, t90);
        // Only the last entry into the band counts, so its crossing is
        // narrowed once, after the sampling.
        auto outside = [&](double tolerance, Entry& last) {
            const bool wasOut = std::abs(previous - 1) > tolerance, isOut = std::abs(value - 1) > tolerance;
            if (wasOut && !isOut) last = {previousT, t, previous > 1 ? 1 + tolerance : 1 - tolerance};
            else if (isOut) last = {t, t, 0};
        };
        outside(0.01, entry1);
        outside(0.001, entry01);
        previousT = t;
        previous = value;
    }
    figures.overshootPercent = std::max(0.0, (peak - 1) * 100);
    figures.riseSeconds = t10 >= 0 && t90 >= 0 ? t90 - t10 : 0;
    figures.delaySeconds = std::max(t50, 0.0);
    auto settled = [&](const Entry& entry) {
        return entry.level == 0 ? entry.to : crossing(fractions, entry.level * final, entry.from, entry.to);
    };
    figures.settle1Seconds = settled(entry1);
    figures.settle01Seconds = settled(entry01);
    return figures;
}

}  // namespace varnel::filter
