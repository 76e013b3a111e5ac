#include "varnel/filter/active/section_peaks.h"

#include <algorithm>
#include <cmath>

#include "varnel/filter/analysis/cascade_network.h"

namespace varnel::filter {

using Complex = std::complex<double>;

Complex targetTransferAt(const SectionTarget& t, Complex s) {
    const double w0 = t.poleRadPerS;
    if (isFirstOrder(t.shape)) return t.gain * (t.shape == SectionShape::FirstOrderHighPass ? s : w0) / (s + w0);
    const Complex d = s * s + (w0 / t.q) * s + w0 * w0;
    switch (t.shape) {
        case SectionShape::LowPass:
            return t.gain * w0 * w0 / d;
        case SectionShape::HighPass:
            return t.gain * s * s / d;
        case SectionShape::BandPass:
            return t.gain * (w0 / t.q) * s / d;
        default:
            return t.gain * (s * s + t.zeroRadPerS * t.zeroRadPerS) / d;
    }
}

std::vector<double> peakGridRadPerS(const std::vector<SectionTarget>& targets) {
    double lowest = HUGE_VAL, highest = 0;
    for (const SectionTarget& t : targets) {
        lowest = std::min(lowest, t.poleRadPerS);
        highest = std::max(highest, t.poleRadPerS);
    }
    std::vector<double> grid;
    // Four decades beyond the sections' frequencies stand for DC and
    // infinity, where a low- or high-pass output has its largest value.
    constexpr int kPoints = 4000;
    const double from = lowest * 1e-4, ratio = std::log(highest * 1e4 / from);
    for (int i = 0; i < kPoints; ++i) grid.push_back(from * std::exp(ratio * i / (kPoints - 1)));
    for (const SectionTarget& t : targets) grid.push_back(t.poleRadPerS);
    return grid;
}

double largestMagnitude(const std::function<double(double)>& h, std::vector<double> grid) {
    std::sort(grid.begin(), grid.end());
    std::size_t best = 0;
    double peak = 0;
    for (std::size_t i = 0; i < grid.size(); ++i)
        if (const double m = h(grid[i]); m > peak) {
            peak = m;
            best = i;
        }
    if (best == 0 || best + 1 == grid.size()) return peak;
    // Golden-section search for the maximum of h(exp(x)) between the neighbours.
    const double ratio = (std::sqrt(5.0) - 1) / 2;
    double a = std::log(grid[best - 1]), b = std::log(grid[best + 1]);
    double c = b - ratio * (b - a), d = a + ratio * (b - a);
    double hc = h(std::exp(c)), hd = h(std::exp(d));
    for (int step = 0; step < 60 && b - a > 1e-12; ++step) {
        if (hc > hd) {
            b = d;
            d = c;
            hd = hc;
            c = b - ratio * (b - a);
            hc = h(std::exp(c));
        } else {
            a = c;
            c = d;
            hc = hd;
            d = a + ratio * (b - a);
            hd = h(std::exp(d));
        }
    }
    return std::max({peak, hc, hd});
}

double largestOutput(std::span<const SectionTarget> targets, const std::vector<double>& grid) {
    return largestMagnitude(
        [targets](double w) {
            Complex product = 1;
            for (const SectionTarget& t : targets) product *= targetTransferAt(t, {0, w});
            return std::abs(product);
        },
        grid);
}

std::vector<double> sectionPeaksDb(const ActiveCascade& cascade) {
    std::vector<SectionTarget> targets;
    for (const ActiveSection& section : cascade.sections) targets.push_back(section.target);
    const std::vector<double> grid = peakGridRadPerS(targets);
    std::vector<double> peaks;
    for (std::size_t k = 0; k < cascade.sections.size(); ++k)
        peaks.push_back(largestMagnitude(
            [&cascade, k](double w) {
                Complex product = 1;
                for (std::size_t i = 0; i <= k; ++i)
                    product *= cascade.gbwHz > 0 ? solveSection(cascade.sections[i], {0, w}, cascade.gbwHz)
                                                 : sectionTransferAt(cascade.sections[i], {0, w});
                return std::abs(product);
            },
            grid));
    std::vector<double> db;
    for (const double peak : peaks) db.push_back(20 * std::log10(peak / peaks.back()));
    return db;
}

}  // namespace varnel::filter
