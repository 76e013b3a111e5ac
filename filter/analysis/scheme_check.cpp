#include "filter/analysis/scheme_check.h"

#include <algorithm>
#include <cmath>

#include "filter/analysis/response.h"
#include "filter/analysis/scheme_grid.h"

namespace varnel::filter {

namespace {

double decibels(double powerRatio) { return 10 * std::log10(powerRatio); }

// Points beyond the two edges of each band, shared by cumulative rounding so
// that the counts add up to `count` exactly.
std::vector<int> pointsPerBand(const std::vector<BandRange>& bands, int count) {
    const int extra = std::max(0, count - 2 * static_cast<int>(bands.size()));
    double totalWidth = 0;
    for (const BandRange& band : bands) totalWidth += std::log(band.toHz / band.fromHz);
    std::vector<int> points;
    double cumulative = 0;
    int assigned = 0;
    for (const BandRange& band : bands) {
        cumulative += std::log(band.toHz / band.fromHz);
        const int upTo = static_cast<int>(std::lround(extra * cumulative / totalWidth));
        points.push_back(2 + upTo - assigned);
        assigned = upTo;
    }
    return points;
}

template <class Network>
SchemeCheck checkNetwork(const Network& network, const Requirements& requirements, const CheckOptions& options) {
    const SchemeGrid grid = schemeGrid(requirements, options);
    return judge(bandExtremes(network, grid), grid);
}

}  // namespace

std::vector<BandRange> schemeBands(const Requirements& requirements) {
    const auto& f = requirements.edgeHz;
    const double below = f[0] / kOpenBandRatio;
    switch (requirements.response) {
        case Response::LowPass:
            return {{Band::Pass, below, f[0]}, {Band::Stop, f[1], f[1] * kOpenBandRatio}};
        case Response::HighPass:
            return {{Band::Stop, below, f[0]}, {Band::Pass, f[1], f[1] * kOpenBandRatio}};
        case Response::BandPass:
            return {{Band::Stop, below, f[0]}, {Band::Pass, f[1], f[2]}, {Band::Stop, f[3], f[3] * kOpenBandRatio}};
        case Response::BandReject:
            return {{Band::Pass, below, f[0]}, {Band::Stop, f[1], f[2]}, {Band::Pass, f[3], f[3] * kOpenBandRatio}};
    }
    return {};
}

std::vector<SchemeFrequency> schemeFrequencies(const Requirements& requirements, int count) {
    const std::vector<BandRange> bands = schemeBands(requirements);
    const std::vector<int> points = pointsPerBand(bands, count);
    std::vector<SchemeFrequency> frequencies;
    for (std::size_t b = 0; b < bands.size(); ++b) {
        for (const double hz : logSpacedHz(bands[b].fromHz, bands[b].toHz, points[b]))
            frequencies.push_back({hz, bands[b].band});
    }
    return frequencies;
}

SchemeGrid schemeGrid(const Requirements& requirements, const CheckOptions& options) {
    SchemeGrid grid;
    for (const SchemeFrequency& frequency : schemeFrequencies(requirements, options.frequencyCount)) {
        const bool pass = frequency.band == Band::Pass;
        (pass ? grid.passHz : grid.stopHz).push_back(frequency.frequencyHz);
        (pass ? grid.pass : grid.stop).push_back(angularFrequency(frequency.frequencyHz));
    }
    padToBlocks(grid.pass);
    padToBlocks(grid.stop);
    grid.passLimitDb = std::abs(options.checkPassDb.value_or(requirements.passAttenuationDb));
    grid.stopLimitDb = std::abs(options.checkStopDb.value_or(requirements.stopAttenuationDb));
    grid.slackDb = options.slackDb;
    return grid;
}

SchemeCheck judge(const BandExtremes& extremes, const SchemeGrid& grid) {
    SchemeCheck check;
    check.passLimitDb = grid.passLimitDb;
    check.stopLimitDb = grid.stopLimitDb;
    check.worstPassAttenuationDb = decibels(extremes.worstPassRatio);
    check.worstPassHz = grid.passHz[extremes.worstPassIndex];
    check.leastStopAttenuationDb = decibels(extremes.leastStopRatio);
    check.leastStopHz = grid.stopHz[extremes.leastStopIndex];
    check.passMarginDb = check.passLimitDb - check.worstPassAttenuationDb;
    check.stopMarginDb = check.leastStopAttenuationDb - check.stopLimitDb;
    check.passes = check.passMarginDb >= -grid.slackDb && check.stopMarginDb >= -grid.slackDb;
    return check;
}

SchemeCheck checkScheme(const Ladder& ladder, const Requirements& requirements, const CheckOptions& options) {
    return checkNetwork(networkOf(ladder), requirements, options);
}

SchemeCheck checkScheme(const SallenKeyChain& chain, const Requirements& requirements, const CheckOptions& options) {
    return checkNetwork(networkOf(chain), requirements, options);
}

}  // namespace varnel::filter
