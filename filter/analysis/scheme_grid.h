#pragma once
// The scheme check's frequencies and limits prepared once, and the band
// extremes of a network over them: shared by the single check and by every
// trial of a tolerance run.
#include <cstddef>
#include <limits>
#include <vector>

#include "filter/analysis/network_evaluation.h"
#include "filter/analysis/scheme_check.h"

namespace varnel::filter {

// The angular frequencies are padded to whole blocks (see padToBlocks);
// the frequencies in hertz are the scheme's own.
struct SchemeGrid {
    std::vector<double> passHz;
    std::vector<double> stopHz;
    std::vector<AngularFrequency> pass;
    std::vector<AngularFrequency> stop;
    double passLimitDb = 0;
    double stopLimitDb = 0;
    double slackDb = 0;
};

SchemeGrid schemeGrid(const Requirements& requirements, const CheckOptions& options);

// Losses as power ratios (see lossPowerRatios).
struct BandExtremes {
    double worstPassRatio = 0;
    std::size_t worstPassIndex = 0;
    double leastStopRatio = std::numeric_limits<double>::infinity();
    std::size_t leastStopIndex = 0;
};

template <class Network>
BandExtremes bandExtremes(const Network& network, const SchemeGrid& grid) {
    BandExtremes extremes;
    for (std::size_t i = 0; i < grid.pass.size(); i += kFrequencyBlock) {
        const LossBlock ratio = lossPowerRatios(network, &grid.pass[i]);
        for (std::size_t k = 0; k < kFrequencyBlock && i + k < grid.passHz.size(); ++k) {
            if (ratio[k] > extremes.worstPassRatio) {
                extremes.worstPassRatio = ratio[k];
                extremes.worstPassIndex = i + k;
            }
        }
    }
    for (std::size_t i = 0; i < grid.stop.size(); i += kFrequencyBlock) {
        const LossBlock ratio = lossPowerRatios(network, &grid.stop[i]);
        for (std::size_t k = 0; k < kFrequencyBlock && i + k < grid.stopHz.size(); ++k) {
            if (ratio[k] < extremes.leastStopRatio) {
                extremes.leastStopRatio = ratio[k];
                extremes.leastStopIndex = i + k;
            }
        }
    }
    return extremes;
}

SchemeCheck judge(const BandExtremes& extremes, const SchemeGrid& grid);

}  // namespace varnel::filter
