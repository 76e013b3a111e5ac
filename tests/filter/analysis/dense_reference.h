#pragma once
// A brute-force scheme check to hold the program's against: 100 000
// frequencies per band, evenly on the logarithmic axis, and every extremum
// between them located by bisecting the sign change of the loss's slope (a
// central difference), so that nothing depends on where the program puts its
// samples or how it narrows them down. The loss itself comes from the
// network evaluation, which the response tests hold against closed forms
// and ngspice.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/network_evaluation.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"

namespace varnel::filter::testing {

constexpr int kDenseSamplesPerBand = 100'000;

struct DenseCheck {
    double worstPassDb = 0;   // losses in dB as in SchemeCheck
    double worstPassHz = 0;
    double leastStopDb = 0;
    double leastStopHz = 0;
    double referenceLossDb = 0;
    bool passes = false;
};

template <class Network>
double denseRatio(const Network& network, double hz) {
    std::array<AngularFrequency, kFrequencyBlock> at;
    at.fill(angularFrequency(hz));
    return lossPowerRatios(network, at.data())[0];
}

// The largest (sign +1) or smallest (sign -1) loss ratio over [fromHz, toHz].
template <class Network>
std::pair<double, double> denseExtreme(const Network& network, double fromHz, double toHz, double sign) {
    const std::vector<double> hz = logSpacedHz(fromHz, toHz, kDenseSamplesPerBand);
    std::vector<double> g(hz.size());
    for (std::size_t i = 0; i < hz.size(); ++i) g[i] = sign * std::log(denseRatio(network, hz[i]));
    std::size_t best = static_cast<std::size_t>(std::max_element(g.begin(), g.end()) - g.begin());
    double bestG = g[best], bestHz = hz[best];
    const auto slope = [&](double f) {
        const double h = f * 1e-7;
        return sign * (std::log(denseRatio(network, f + h)) - std::log(denseRatio(network, f - h)));
    };
    for (std::size_t i = 1; i + 1 < hz.size(); ++i) {
        if (g[i] < g[i - 1] || g[i] < g[i + 1]) continue;
        double lo = hz[i - 1], hi = hz[i + 1];
        if (slope(lo) < 0 || slope(hi) > 0) continue;  // no sign change to bisect
        for (int step = 0; step < 60 && hi - lo > 1e-13 * hi; ++step) {
            const double mid = (lo + hi) / 2;
            (slope(mid) > 0 ? lo : hi) = mid;
        }
        const double f = (lo + hi) / 2;
        const double value = sign * std::log(denseRatio(network, f));
        if (value > bestG) std::tie(bestG, bestHz) = std::pair{value, f};
    }
    return {std::exp(sign * bestG), bestHz};
}

template <class Network>
DenseCheck denseCheck(const Network& network, const Requirements& requirements, bool lossFromPeakGain,
                      const CheckOptions& options = {}) {
    double worstPass = 0, worstPassHz = 0, leastStop = std::numeric_limits<double>::infinity(), leastStopHz = 0;
    double peakGain = std::numeric_limits<double>::infinity();
    for (const BandRange& band : schemeBands(requirements)) {
        if (band.band == Band::Stop) {
            const auto [ratio, hz] = denseExtreme(network, band.fromHz, band.toHz, -1);
            if (ratio < leastStop) std::tie(leastStop, leastStopHz) = std::pair{ratio, hz};
            continue;
        }
        const auto [ratio, hz] = denseExtreme(network, band.fromHz, band.toHz, +1);
        if (ratio > worstPass) std::tie(worstPass, worstPassHz) = std::pair{ratio, hz};
        if (lossFromPeakGain) peakGain = std::min(peakGain, denseExtreme(network, band.fromHz, band.toHz, -1).first);
    }
    DenseCheck check;
    check.referenceLossDb = lossFromPeakGain ? 10 * std::log10(peakGain) : 0;
    check.worstPassDb = 10 * std::log10(worstPass) - check.referenceLossDb;
    check.worstPassHz = worstPassHz;
    check.leastStopDb = 10 * std::log10(leastStop) - check.referenceLossDb;
    check.leastStopHz = leastStopHz;
    const double passLimit = std::abs(options.checkPassDb.value_or(requirements.passAttenuationDb));
    const double stopLimit = std::abs(options.checkStopDb.value_or(requirements.stopAttenuationDb));
    check.passes = check.worstPassDb <= passLimit + options.slackDb && check.leastStopDb >= stopLimit - options.slackDb;
    return check;
}

inline DenseCheck denseCheck(const Ladder& ladder, const Requirements& requirements, const CheckOptions& options = {}) {
    return denseCheck(networkOf(ladder), requirements, false, options);
}

// A cascade's losses from its largest pass-band gain, as a chain's.
inline DenseCheck denseCheck(const LossyCascade& lossy, const Requirements& requirements,
                             const CheckOptions& options = {}) {
    return denseCheck(networkOf(lossy), requirements, true, options);
}

inline DenseCheck denseCheck(const SallenKeyChain& chain, const Requirements& requirements,
                             const CheckOptions& options = {}) {
    return denseCheck(networkOf(chain), requirements, true, options);
}

}  // namespace varnel::filter::testing
