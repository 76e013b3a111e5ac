#pragma once
// The scheme check's frequencies and limits prepared once, and the band
// extremes of a network over them: shared by the check of a design (exact,
// standard or any other values) and by every trial of a tolerance run.
//
// Each band is sampled evenly in the angle theta of the equivalent
// normalised low-pass variable w: w = cos(theta) in a pass band,
// w = ws / cos(theta) in a stop band whose edge is at ws. A Chebyshev
// response of order n, T_n(cos theta) = cos(n theta), ripples evenly in
// theta, n times over 0..pi, and so does an equal-ripple stop band in ws / w;
// kSamplesPerRipple samples per ripple resolve every one, and the samples
// crowd towards the edges, where the response is steepest. Each local
// extremum among the samples is then narrowed down around its sample until
// its neighbours agree to kAgreement (4e-7 dB), except where the bracket
// cannot reach beyond the most extreme value already found.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "varnel/filter/analysis/band_samples.h"
#include "varnel/filter/analysis/network_evaluation.h"
#include "varnel/filter/analysis/scheme_check.h"

namespace varnel::filter {

constexpr int kSamplesPerRipple = 16;
constexpr double kAgreement = 1e-7;

// One band (or, for a band-reject filter's stop band, one side of its
// centre) from edge to edge, ascending.
struct BandGrid {
    Band band = Band::Pass;
    std::vector<double> hz;
    std::vector<AngularFrequency> at;  // the same frequencies, padded to whole blocks (see padToBlocks)
};

struct SchemeGrid {
    std::vector<BandGrid> bands;
    double passLimitDb = 0;
    double stopLimitDb = 0;
    double slackDb = 0;
};

// `order` is that of the equivalent low-pass (see orderOf).
SchemeGrid schemeGrid(const Requirements& requirements, int order, const CheckOptions& options);

// A ladder's order is its number of arms, a chain's the sum of its sections'.
inline int orderOf(const LadderNetwork& network) { return static_cast<int>(network.branches.size()); }
inline int orderOf(const ChainNetwork& network) {
    int order = 0;
    for (const ChainSectionNetwork& section : network.sections) order += section.stepCount;
    return order;
}

// A ladder's loss is taken from the power the source can give; a chain's
// from its largest gain in the pass bands (see SchemeCheck).
constexpr bool lossFromPeakGain(const LadderNetwork&) { return false; }
constexpr bool lossFromPeakGain(const ChainNetwork&) { return true; }

// A loss as a power ratio (see lossPowerRatios) and where it is.
struct Extremum {
    double ratio = 0;
    double hz = 0;
};

struct BandExtremes {
    Extremum worstPass;                                              // largest loss in the pass bands
    Extremum leastStop{std::numeric_limits<double>::infinity(), 0};  // smallest loss in the stop bands
    Extremum reference{1, 0};  // the loss taken as 0 dB: 1, or a chain's largest pass-band gain
};

namespace extremum_search {

// A sample and its score: the loss ratio when looking for the largest loss,
// its inverse when looking for the smallest.
struct Sample {
    double hz = 0;
    double score = 0;
};

inline double scoreOf(double ratio, bool largestLoss) { return largestLoss ? ratio : 1 / ratio; }

template <class Network>
std::array<Sample, kFrequencyBlock> samplesAt(const Network& network, const std::array<double, kFrequencyBlock>& hz,
                                             bool largestLoss) {
    std::array<AngularFrequency, kFrequencyBlock> at;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) at[k] = angularFrequency(hz[k]);
    const LossBlock ratios = lossPowerRatios(network, at.data());
    std::array<Sample, kFrequencyBlock> samples;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) samples[k] = {hz[k], scoreOf(ratios[k], largestLoss)};
    return samples;
}

// The bracket with four new samples, in ascending frequency: two on either
// side of the best sample, or four on its one side when it is an end of the
// band (and so its own neighbour on that side).
struct Bracket {
    std::array<Sample, kFrequencyBlock + 3> samples;
    std::size_t count = 0;
};

template <class Network>
Bracket refined(const Network& network, bool largestLoss, const Sample& left, const Sample& best,
                const Sample& right) {
    const bool leftEnd = left.hz == best.hz;
    const bool rightEnd = right.hz == best.hz;
    std::array<double, kFrequencyBlock> hz;
    if (leftEnd || rightEnd) {
        const double from = leftEnd ? best.hz : left.hz;
        const double to = leftEnd ? right.hz : best.hz;
        for (std::size_t k = 0; k < kFrequencyBlock; ++k)
            hz[k] = from + (to - from) * static_cast<double>(k + 1) / (kFrequencyBlock + 1);
    } else {
        hz = {left.hz + (best.hz - left.hz) / 3, left.hz + 2 * (best.hz - left.hz) / 3,
              best.hz + (right.hz - best.hz) / 3, best.hz + 2 * (right.hz - best.hz) / 3};
    }
    const auto added = samplesAt(network, hz, largestLoss);
    Bracket bracket;
    const auto add = [&bracket](const Sample& sample) { bracket.samples[bracket.count++] = sample; };
    add(left);
    if (leftEnd || rightEnd) {
        for (const Sample& sample : added) add(sample);
    } else {
        add(added[0]);
        add(added[1]);
        add(best);
        add(added[2]);
        add(added[3]);
    }
    add(right);
    return bracket;
}

// Narrows the bracket left <= best <= right down to the highest score
// within it: every step keeps the best of the samples and its two
// neighbours.
template <class Network>
Sample narrowDown(const Network& network, bool largestLoss, Sample left, Sample best, Sample right) {
    constexpr int kMostSteps = 60;
    for (int step = 0; step < kMostSteps; ++step) {
        if (best.score <= std::min(left.score, right.score) * (1 + kAgreement) || right.hz - left.hz <= 1e-13 * best.hz)
            break;
        const Bracket bracket = refined(network, largestLoss, left, best, right);
        std::size_t j = 0;
        for (std::size_t i = 1; i < bracket.count; ++i)
            if (bracket.samples[i].score > bracket.samples[j].score) j = i;
        left = bracket.samples[j == 0 ? 0 : j - 1];
        best = bracket.samples[j];
        right = bracket.samples[std::min(j + 1, bracket.count - 1)];
    }
    return best;
}

// Whether an end of the band whose sample beats its neighbour is the
// highest point near it: the parabola through it and the next two samples
// falls from it into the band.
inline bool endIsPeak(const Sample& end, const Sample& next, const Sample& after) {
    const double first = (next.score - end.score) / (next.hz - end.hz);
    const double second = ((after.score - next.score) / (after.hz - next.hz) - first) / (after.hz - end.hz);
    const double slope = first + second * (end.hz - next.hz);
    return next.hz > end.hz ? slope <= 0 : slope >= 0;
}

// The highest score of the band from its samples' loss ratios.
template <class Network>
Sample extremeOfBand(const Network& network, std::span<const double> hz, std::span<const double> ratios,
                     bool largestLoss) {
    const std::size_t n = hz.size();
    const auto sample = [&](std::size_t i) { return Sample{hz[i], scoreOf(ratios[i], largestLoss)}; };
    Sample found = sample(0);
    for (std::size_t i = 1; i < n; ++i)
        if (sample(i).score > found.score) found = sample(i);
    for (std::size_t i = 0; i < n; ++i) {
        const Sample at = sample(i);
        const Sample left = i > 0 ? sample(i - 1) : at;
        const Sample right = i + 1 < n ? sample(i + 1) : at;
        if (at.score < left.score || at.score < right.score) continue;
        const bool end = i == 0 || i + 1 == n;
        if (end) {
            if (n >= 3 && (i == 0 ? endIsPeak(at, right, sample(2)) : endIsPeak(at, left, sample(n - 3)))) continue;
        } else if (at.score * (at.score / std::min(left.score, right.score)) <= found.score) {
            // A smooth peak rises above its sample by less than a quarter
            // of the sample's lead over its lower neighbour.
            continue;
        }
        const Sample peak = narrowDown(network, largestLoss, left, at, right);
        if (peak.score > found.score) found = peak;
    }
    return found;
}

template <class Network>
double ratioAt(const Network& network, double hz) {
    std::array<AngularFrequency, kFrequencyBlock> at;
    at.fill(angularFrequency(hz));
    return lossPowerRatios(network, at.data())[0];
}

// The largest gain of an open pass band beyond the checked window, which
// may still rise towards its limit at DC or at infinity (a monotone
// response; four decades further stand for the limit, within 1e-12 of it
// for a response that goes as f^2 there), or peak out there and fall again
// (a high-pass whose op-amps have a finite GBW). Sampled eight times a
// decade, then the best sample narrowed down by golden-section search on
// the logarithmic axis, where such a broad peak is smooth and single.
template <class Network>
Extremum peakGainBeyond(const Network& network, double edgeHz, bool below) {
    constexpr int kPerDecade = 8;
    constexpr int kDecades = 4;
    constexpr int kCount = kPerDecade * kDecades + 1;
    const double step = (below ? -1.0 : 1.0) * std::log(10.0) / kPerDecade;
    std::array<double, kCount> logHz;
    std::array<double, kCount> ratio;
    std::size_t best = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        logHz[i] = std::log(edgeHz) + step * static_cast<double>(i);
        ratio[i] = ratioAt(network, std::exp(logHz[i]));
        if (ratio[i] < ratio[best]) best = i;
    }
    if (best + 1 == kCount) return {ratio[best], std::exp(logHz[best])};
    double lo = logHz[best == 0 ? 0 : best - 1];
    double hi = logHz[best + 1];
    constexpr double kInverseGolden = 0.6180339887498949;
    double a = hi - kInverseGolden * (hi - lo), b = lo + kInverseGolden * (hi - lo);
    double ra = ratioAt(network, std::exp(a)), rb = ratioAt(network, std::exp(b));
    while (std::abs(hi - lo) > 1e-10) {
        if (ra < rb) {
            hi = b, b = a, rb = ra;
            a = hi - kInverseGolden * (hi - lo);
            ra = ratioAt(network, std::exp(a));
        } else {
            lo = a, a = b, ra = rb;
            b = lo + kInverseGolden * (hi - lo);
            rb = ratioAt(network, std::exp(b));
        }
    }
    Extremum found{ratio[best], std::exp(logHz[best])};
    if (std::min(ra, rb) < found.ratio) found = ra < rb ? Extremum{ra, std::exp(a)} : Extremum{rb, std::exp(b)};
    return found;
}

}  // namespace extremum_search

// Every band sampled for this network (see band_samples.h) and its extremes
// narrowed down.
template <class Network>
BandExtremes bandExtremes(const Network& network, const SchemeGrid& grid) {
    using extremum_search::extremeOfBand;
    thread_local BandSamples samples;
    BandExtremes extremes;
    Extremum peakGain{std::numeric_limits<double>::infinity(), 0};
    for (const BandGrid& band : grid.bands) {
        sampleBand(network, band.hz, band.at, samples);
        const std::span<const double> hz(samples.hz);
        const std::span<const double> ratios(samples.ratios);
        if (band.band == Band::Stop) {
            const auto least = extremeOfBand(network, hz, ratios, false);
            if (1 / least.score < extremes.leastStop.ratio) extremes.leastStop = {1 / least.score, least.hz};
            continue;
        }
        const auto worst = extremeOfBand(network, hz, ratios, true);
        if (worst.score > extremes.worstPass.ratio) extremes.worstPass = {worst.score, worst.hz};
        if (lossFromPeakGain(network)) {
            const auto peak = extremeOfBand(network, hz, ratios, false);
            if (1 / peak.score < peakGain.ratio) peakGain = {1 / peak.score, peak.hz};
            const bool openBelow = &band == &grid.bands.front();
            const bool openAbove = &band == &grid.bands.back();
            if (openBelow || openAbove) {
                const Extremum beyond =
                    extremum_search::peakGainBeyond(network, openBelow ? band.hz.front() : band.hz.back(), openBelow);
                if (beyond.ratio < peakGain.ratio) peakGain = beyond;
            }
        }
    }
    if (lossFromPeakGain(network)) extremes.reference = peakGain;
    return extremes;
}

SchemeCheck judge(const BandExtremes& extremes, const SchemeGrid& grid);

}  // namespace varnel::filter
