#include "varnel/filter/analysis/gbw_compensation.h"

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/cascade_network.h"

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

// The op-amps' gain (1e5) in the nodal equations leaves the root of 1 / H
// known to about 1e-9 of |s|; the iteration stops well above that.
constexpr double kAgreement = 1e-8;
constexpr int kMostSteps = 200;

// A pole of H: a zero of 1 / H, by Newton's method from `start` with a
// central-difference derivative.
std::optional<Complex> poleNear(const ActiveSection& section, double gbwHz, Complex start) {
    Complex s = start;
    Complex best = start;
    double leastMove = HUGE_VAL;
    for (int step = 0; step < 60; ++step) {
        const double h = 1e-6 * std::abs(s);
        const Complex f = 1.0 / solveSection(section, s, gbwHz);
        const Complex slope =
            (1.0 / solveSection(section, s + h, gbwHz) - 1.0 / solveSection(section, s - h, gbwHz)) / (2 * h);
        if (std::abs(f) == 0) return s;  // on the pole itself
        if (!std::isfinite(std::abs(f)) || !std::isfinite(std::abs(slope)) || std::abs(slope) == 0) break;
        const Complex move = f / slope;
        s -= move;
        if (std::abs(move) < leastMove) {
            leastMove = std::abs(move);
            best = s;
        }
        if (leastMove <= 1e-14 * std::abs(s)) break;
    }
    // Rounding keeps the last steps from vanishing; a step this small is a root.
    return leastMove <= 1e-10 * std::abs(best) ? std::optional<Complex>(best) : std::nullopt;
}

bool partsArePhysical(const ActiveSection& section) {
    for (const SectionPart& part : section.parts)
        if (!(part.value > 0 && std::isfinite(part.value))) return false;
    return true;
}

}  // namespace

std::optional<RealisedPoles> realisedWithOpAmps(const ActiveSection& section, double gbwHz) {
    const SectionTarget& t = section.target;
    const SectionTarget ideal = realisedTarget(section);
    const double w0 = ideal.poleRadPerS;
    if (isFirstOrder(t.shape)) {
        const auto pole = poleNear(section, gbwHz, {-w0, 0});
        if (!pole || !(pole->real() < 0)) return std::nullopt;
        return RealisedPoles{-pole->real(), 0};
    }
    // The ideal section's poles: roots of s^2 + (w0 / Q) s + w0^2.
    const Complex root = std::sqrt(Complex(w0 * w0 / (4 * ideal.q * ideal.q) - w0 * w0, 0));
    const Complex first = -w0 / (2 * ideal.q) + root, second = -w0 / (2 * ideal.q) - root;
    const auto a = poleNear(section, gbwHz, first + Complex(0, root.imag() == 0 ? 0 : 1e-3 * w0));
    const auto b = poleNear(section, gbwHz, second - Complex(0, root.imag() == 0 ? 0 : 1e-3 * w0));
    if (!a || !b) return std::nullopt;
    const double product = std::real(*a * *b), sum = -std::real(*a + *b);
    if (!(product > 0 && sum > 0) || std::abs(*a - *b) < 1e-9 * w0) return std::nullopt;
    const double realised = std::sqrt(product);
    return RealisedPoles{realised, realised / sum};
}

std::optional<ActiveSection> compensatedSection(const SectionTarget& target, SectionTopology topology,
                                                double capacitorFarad, Series series, double gbwHz) {
    SectionTarget design = target;
    double spreadQ = target.q;  // only ever rises, so the capacitors settle
    for (int step = 0; step < kMostSteps; ++step) {
        spreadQ = std::max(spreadQ, design.q);
        ActiveSection section = designSection(design, topology, capacitorFarad, series, spreadQ);
        if (!partsArePhysical(section)) return std::nullopt;
        section.target = target;
        const auto realised = realisedWithOpAmps(section, gbwHz);
        if (!realised) return std::nullopt;
        const double wRatio = target.poleRadPerS / realised->poleRadPerS;
        const double qRatio = isFirstOrder(target.shape) ? 1 : target.q / realised->q;
        if (std::abs(wRatio - 1) <= kAgreement && std::abs(qRatio - 1) <= kAgreement) return section;
        design.poleRadPerS *= wRatio;
        design.q *= qRatio;
        if (!(design.poleRadPerS > 0 && design.q >= 0 && design.q < 1e4 && design.poleRadPerS < 1e3 * target.poleRadPerS))
            return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// H of the target section (see SectionShape).
Complex targetAt(const SectionTarget& t, Complex s) {
    const double w0 = t.poleRadPerS;
    if (isFirstOrder(t.shape)) return t.gain * (t.shape == SectionShape::FirstOrderHighPass ? s : w0) / (s + w0);
    const Complex d = s * s + (w0 / t.q) * s + w0 * w0;
    switch (t.shape) {
        case SectionShape::LowPass: return t.gain * w0 * w0 / d;
        case SectionShape::HighPass: return t.gain * s * s / d;
        case SectionShape::BandPass: return t.gain * (w0 / t.q) * s / d;
        default: return t.gain * (s * s + t.zeroRadPerS * t.zeroRadPerS) / d;
    }
}

// Whether the pre-distorted section's |H| stays within kResponseAgreement
// of its target's from f0 / 10 to 10 f0 (and its gain in the same terms).
constexpr double kResponseAgreement = 0.01;

bool compensatedWithin(const SectionTarget& target, SectionTopology topology, double capacitorFarad, Series series,
                       double gbwHz) {
    const auto section = compensatedSection(target, topology, capacitorFarad, series, gbwHz);
    if (!section) return false;
    const SectionTarget ideal = realisedTarget(*section);
    const double gainScale = ideal.gain / target.gain;
    constexpr int kPoints = 81;
    for (int i = 0; i < kPoints; ++i) {
        const double w = target.poleRadPerS * std::pow(10.0, -1 + 2.0 * i / (kPoints - 1));
        const double error = std::abs(solveSection(*section, {0, w}, gbwHz)) /
                                 (gainScale * std::abs(targetAt(target, {0, w}))) - 1;
        if (!(std::abs(error) <= kResponseAgreement)) return false;
    }
    return true;
}

}  // namespace

double leastCompensableGainBandwidthHz(const SectionTarget& target, SectionTopology topology, double capacitorFarad,
                                       Series series) {
    const double f0 = target.poleRadPerS / (2 * std::numbers::pi);
    double works = 1e4 * f0 * std::max(1.0, target.q) * std::max(1.0, target.gain);
    double fails = f0 / 100;
    if (!compensatedWithin(target, topology, capacitorFarad, series, works)) return HUGE_VAL;
    while (works / fails > 1.01) {
        const double middle = std::sqrt(works * fails);
        (compensatedWithin(target, topology, capacitorFarad, series, middle) ? works : fails) = middle;
    }
    return works;
}

}  // namespace varnel::filter
