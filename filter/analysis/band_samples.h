#pragma once
// The samples of one band for one network: the band's own grid (evenly in
// the angle of the equivalent low-pass, scheme_grid.h), the network's own
// critical frequencies, and every place where its response turns sharply.
//
// Why this sees every dip and peak of any network, exact, rounded, fitted,
// lossy or drawn for a yield trial. Its loss is |P(jw)|^2 times a constant,
// where P is the phasor of network_evaluation.h: the denominator D of the
// transfer function (ladder, chain) or 1 / H (cascade). D = D0 / Z with D0
// a polynomial whose roots are the network's natural frequencies (its
// poles) and Z zero only at its transmission zeros. A root r = -a + j b
// makes a feature about a wide around w = b in the loss, and turns the
// phase of D0(jw) steadily by pi, most of it within a few a of b; for a
// stable network every pole turns it the same way, so the phase never
// turns back between two transmission zeros.
//  - The transmission zeros of a ladder are the poles of its arms'
//    immittances, the resonances of its arms; a cascade's are its sections'
//    numerator zeros (criticalHz). They are sampled just either side, where
//    D changes sign: the loss there is the notch's.
//  - Between two samples h apart the phase turns by at least
//    2 atan(h / 2a) for every pole with b between them. A turn of at most
//    pi / 4 thus means every pole there has a > 1.2 h: its feature spans
//    more than a sample spacing, and the band's extremum refinement
//    (scheme_grid.h) narrows it down like any ripple.
//  - A larger turn (or one backwards: a transmission zero, a zero moved off
//    the axis by losses, an unstable pole) is split into five, again and
//    again where the turn stays sharp, down to 1e-9 of the frequency: the
//    samples then close in on the narrow feature, which the refinement
//    narrows down to its extremum.
// A smooth network costs one pass over the band's grid and a few samples
// at its resonances; only a narrow feature costs more.
#include <algorithm>
#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "varnel/filter/analysis/network_evaluation.h"

namespace varnel::filter {

// The phase from `from` to `to` turns by more than pi / 4, or backwards.
inline bool turnsSharply(const Complex& from, const Complex& to) {
    const double dot = from.real() * to.real() + from.imag() * to.imag();
    const double cross = from.real() * to.imag() - from.imag() * to.real();
    return cross < 0 || cross > dot;
}

constexpr double kTransmissionZeroOffset = 1e-9;  // relative, either side of a resonance
constexpr double kFinestTurn = 1e-9;              // relative width below which a turn is not split
constexpr std::size_t kMostTurnSamples = 4096;    // per band, against a pathological network

struct PhasorSample {
    double hz = 0;
    Complex value;
};

// Two neighbouring samples between which the phase turns sharply.
struct SharpTurn {
    PhasorSample from, to;
};

// The samples of a band with their loss ratios, ascending in frequency.
struct BandSamples {
    std::vector<double> hz;
    std::vector<double> ratios;
    // Working storage, kept between calls so that a trial allocates nothing.
    std::vector<Complex> values;
    std::vector<double> critical;
    std::vector<PhasorSample> added;
    std::vector<PhasorSample> merged;
    std::vector<SharpTurn> turns;
};

// The phasors at any number of frequencies, four at a time.
template <class Network>
void evaluateAt(const Network& network, std::span<PhasorSample> samples) {
    std::array<AngularFrequency, kFrequencyBlock> at;
    for (std::size_t i = 0; i < samples.size(); i += kFrequencyBlock) {
        for (std::size_t k = 0; k < kFrequencyBlock; ++k)
            at[k] = angularFrequency(samples[std::min(i + k, samples.size() - 1)].hz);
        const PhasorBlock block = phasorBlock(network, at.data());
        for (std::size_t k = 0; k < kFrequencyBlock && i + k < samples.size(); ++k) samples[i + k].value = block[k];
    }
}

// Splits every sharp turn between neighbours of `sorted` into five, again
// where the turn stays sharp; the new samples go to `added`.
template <class Network>
void splitSharpTurns(const Network& network, const std::vector<PhasorSample>& sorted, BandSamples& work) {
    std::vector<SharpTurn>& turns = work.turns;
    turns.clear();
    for (std::size_t i = 0; i + 1 < sorted.size(); ++i)
        if (turnsSharply(sorted[i].value, sorted[i + 1].value)) turns.push_back({sorted[i], sorted[i + 1]});
    std::size_t budget = kMostTurnSamples;
    while (!turns.empty() && budget >= kFrequencyBlock) {
        const SharpTurn turn = turns.back();
        turns.pop_back();
        if (turn.to.hz - turn.from.hz <= kFinestTurn * turn.to.hz) continue;
        std::array<PhasorSample, kFrequencyBlock + 2> points;
        points.front() = turn.from;
        points.back() = turn.to;
        for (std::size_t k = 1; k <= kFrequencyBlock; ++k)
            points[k].hz = turn.from.hz + (turn.to.hz - turn.from.hz) * static_cast<double>(k) / (kFrequencyBlock + 1);
        evaluateAt(network, std::span(points).subspan(1, kFrequencyBlock));
        budget -= kFrequencyBlock;
        for (std::size_t k = 1; k <= kFrequencyBlock; ++k) work.added.push_back(points[k]);
        for (std::size_t k = 0; k + 1 < points.size(); ++k)
            if (turnsSharply(points[k].value, points[k + 1].value)) turns.push_back({points[k], points[k + 1]});
    }
}

inline bool anySharpTurn(const std::vector<Complex>& values, std::size_t count) {
    for (std::size_t i = 0; i + 1 < count; ++i)
        if (turnsSharply(values[i], values[i + 1])) return true;
    return false;
}

// The band's grid `hz` (with `at`, its angular frequencies padded to whole
// blocks) and the network's own samples within it, into `out`.
template <class Network>
void sampleBand(const Network& network, const std::vector<double>& hz, const std::vector<AngularFrequency>& at,
                BandSamples& out) {
    out.values.resize(at.size());
    for (std::size_t i = 0; i < at.size(); i += kFrequencyBlock) {
        const PhasorBlock block = phasorBlock(network, &at[i]);
        std::copy(block.begin(), block.end(), out.values.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const double fromHz = hz.front();
    const double toHz = hz.back();
    out.critical.clear();
    criticalHz(network, out.critical);
    out.added.clear();
    for (const double f : out.critical) {
        if (!(f > fromHz && f < toHz)) continue;
        out.added.push_back({std::max(fromHz, f * (1 - kTransmissionZeroOffset)), {}});
        out.added.push_back({std::min(toHz, f * (1 + kTransmissionZeroOffset)), {}});
    }
    const double scale = powerScaleOf(network);
    if (out.added.empty() && !anySharpTurn(out.values, hz.size())) {
        // The common case: the band's own grid is enough.
        out.hz.assign(hz.begin(), hz.end());
        out.ratios.resize(hz.size());
        for (std::size_t i = 0; i < hz.size(); ++i) out.ratios[i] = std::norm(out.values[i]) * scale;
        return;
    }
    evaluateAt(network, std::span(out.added));
    std::sort(out.added.begin(), out.added.end(),
              [](const PhasorSample& a, const PhasorSample& b) { return a.hz < b.hz; });
    out.merged.clear();
    std::size_t j = 0;
    for (std::size_t i = 0; i < hz.size(); ++i) {
        for (; j < out.added.size() && out.added[j].hz < hz[i]; ++j) out.merged.push_back(out.added[j]);
        out.merged.push_back({hz[i], out.values[i]});
    }
    out.added.clear();
    splitSharpTurns(network, out.merged, out);
    if (!out.added.empty()) {
        const auto middle = static_cast<std::ptrdiff_t>(out.merged.size());
        std::sort(out.added.begin(), out.added.end(),
                  [](const PhasorSample& a, const PhasorSample& b) { return a.hz < b.hz; });
        out.merged.insert(out.merged.end(), out.added.begin(), out.added.end());
        std::inplace_merge(out.merged.begin(), out.merged.begin() + middle, out.merged.end(),
                           [](const PhasorSample& a, const PhasorSample& b) { return a.hz < b.hz; });
    }
    out.hz.clear();
    out.ratios.clear();
    for (const PhasorSample& sample : out.merged) {
        if (!out.hz.empty() && sample.hz <= out.hz.back()) continue;
        out.hz.push_back(sample.hz);
        out.ratios.push_back(std::norm(sample.value) * scale);
    }
}

}  // namespace varnel::filter
