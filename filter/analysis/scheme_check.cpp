#include "varnel/filter/analysis/scheme_check.h"

#include <cmath>

#include "varnel/filter/analysis/scheme_grid.h"

namespace varnel::filter {

namespace {

double decibels(double powerRatio) { return 10 * std::log10(powerRatio); }

template <class Network>
SchemeCheck checkNetwork(const Network& network, const Requirements& requirements, const CheckOptions& options) {
    const SchemeGrid grid = schemeGrid(requirements, orderOf(network), options);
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

SchemeCheck judge(const BandExtremes& extremes, const SchemeGrid& grid) {
    SchemeCheck check;
    check.passLimitDb = grid.passLimitDb;
    check.stopLimitDb = grid.stopLimitDb;
    check.referenceLossDb = decibels(extremes.reference.ratio);
    check.referenceHz = extremes.reference.hz;
    check.worstPassAttenuationDb = decibels(extremes.worstPass.ratio) - check.referenceLossDb;
    check.worstPassHz = extremes.worstPass.hz;
    check.leastStopAttenuationDb = decibels(extremes.leastStop.ratio) - check.referenceLossDb;
    check.leastStopHz = extremes.leastStop.hz;
    check.passMarginDb = check.passLimitDb - check.worstPassAttenuationDb;
    check.stopMarginDb = check.leastStopAttenuationDb - check.stopLimitDb;
    check.passes = isComputed(check) && check.passMarginDb >= -grid.slackDb && check.stopMarginDb >= -grid.slackDb;
    return check;
}

bool isComputed(const SchemeCheck& check) {
    for (const double value : {check.worstPassAttenuationDb, check.leastStopAttenuationDb, check.passMarginDb,
                               check.stopMarginDb, check.referenceLossDb, check.worstPassHz, check.leastStopHz})
        if (!std::isfinite(value)) return false;
    return true;
}

SchemeCheck checkScheme(const Ladder& ladder, const Requirements& requirements, const CheckOptions& options) {
    return checkNetwork(networkOf(ladder), requirements, options);
}

SchemeCheck checkScheme(const SallenKeyChain& chain, const Requirements& requirements, const CheckOptions& options) {
    return checkNetwork(networkOf(chain), requirements, options);
}

}  // namespace varnel::filter
