#include "varnel/filter/analysis/scheme_grid.h"

#include <cmath>
#include <numbers>

namespace varnel::filter {

namespace {

constexpr int kLeastSamplesPerBand = 16;

// The frequency variable w of the equivalent normalised low-pass, from the
// pass edges as entered: w = f / fp (low-pass), fp / f (high-pass),
// (f^2 - f0^2) / (f B) (band-pass, f0^2 = f2 f3, B = f3 - f2) and
// f B / (f0^2 - f^2) (band-reject, f0^2 = f1 f4, B = f4 - f1). The pass
// bands lie within |w| <= 1.
class LowPassVariable {
public:
    explicit LowPassVariable(const Requirements& requirements) : response_(requirements.response) {
        const auto& f = requirements.edgeHz;
        switch (response_) {
            case Response::LowPass: edgeHz_ = f[0]; break;
            case Response::HighPass: edgeHz_ = f[1]; break;
            case Response::BandPass:
                centreHzSquared_ = f[1] * f[2];
                bandwidthHz_ = f[2] - f[1];
                break;
            case Response::BandReject:
                centreHzSquared_ = f[0] * f[3];
                bandwidthHz_ = f[3] - f[0];
                break;
        }
    }

    double at(double hz) const {
        switch (response_) {
            case Response::LowPass: return hz / edgeHz_;
            case Response::HighPass: return edgeHz_ / hz;
            case Response::BandPass: return bandPassOf(hz);
            case Response::BandReject: return -1 / bandPassOf(hz);
        }
        return 0;
    }

    // The frequency of w; w infinite is a band-reject filter's centre.
    double hzAt(double w) const {
        switch (response_) {
            case Response::LowPass: return w * edgeHz_;
            case Response::HighPass: return edgeHz_ / w;
            case Response::BandPass: return hzOfBandPass(w);
            case Response::BandReject: return hzOfBandPass(-1 / w);
        }
        return 0;
    }

    // The band-reject stop band holds the centre, where w changes sign.
    double centreHz() const { return std::sqrt(centreHzSquared_); }

private:
    double bandPassOf(double hz) const { return (hz * hz - centreHzSquared_) / (hz * bandwidthHz_); }

    // The positive root of f^2 - w B f - f0^2 = 0.
    double hzOfBandPass(double w) const {
        const double wb = w * bandwidthHz_;
        return (wb + std::sqrt(wb * wb + 4 * centreHzSquared_)) / 2;
    }

    Response response_;
    double edgeHz_ = 0;
    double centreHzSquared_ = 0;
    double bandwidthHz_ = 0;
};

// The frequencies of a band sampled evenly in theta (see scheme_grid.h),
// both edges exactly as given.
std::vector<double> bandSamples(const LowPassVariable& variable, Band band, double fromHz, double toHz, int order) {
    const double wFrom = variable.at(fromHz);
    const double wTo = variable.at(toHz);
    const double ws = std::abs(wFrom) < std::abs(wTo) ? wFrom : wTo;
    const auto angleOf = [&](double w) {
        return std::acos(std::clamp(band == Band::Pass ? w : ws / w, -1.0, 1.0));
    };
    const double thetaFrom = angleOf(wFrom);
    const double thetaTo = angleOf(wTo);
    const double ripples = std::max(1, order) * std::abs(thetaTo - thetaFrom) / std::numbers::pi;
    const int intervals = std::max(kLeastSamplesPerBand, static_cast<int>(std::ceil(kSamplesPerRipple * ripples)));
    std::vector<double> hz{fromHz};
    for (int i = 1; i < intervals; ++i) {
        const double c = std::cos(thetaFrom + (thetaTo - thetaFrom) * i / intervals);
        const double f = variable.hzAt(band == Band::Pass ? c : ws / c);
        if (std::isfinite(f) && f > hz.back() && f < toHz) hz.push_back(f);
    }
    hz.push_back(toHz);
    return hz;
}

void addBand(SchemeGrid& grid, Band band, std::vector<double> hz) {
    BandGrid added{band, std::move(hz), {}};
    for (const double f : added.hz) added.at.push_back(angularFrequency(f));
    padToBlocks(added.at);
    grid.bands.push_back(std::move(added));
}

}  // namespace

SchemeGrid schemeGrid(const Requirements& requirements, int order, const CheckOptions& options) {
    const LowPassVariable variable(requirements);
    SchemeGrid grid;
    for (const BandRange& range : schemeBands(requirements)) {
        const double centreHz = variable.centreHz();
        const bool split = requirements.response == Response::BandReject && range.band == Band::Stop &&
                           range.fromHz < centreHz && centreHz < range.toHz;
        if (split) {
            addBand(grid, range.band, bandSamples(variable, range.band, range.fromHz, centreHz, order));
            addBand(grid, range.band, bandSamples(variable, range.band, centreHz, range.toHz, order));
        } else {
            addBand(grid, range.band, bandSamples(variable, range.band, range.fromHz, range.toHz, order));
        }
    }
    grid.passLimitDb = std::abs(options.checkPassDb.value_or(requirements.passAttenuationDb));
    grid.stopLimitDb = std::abs(options.checkStopDb.value_or(requirements.stopAttenuationDb));
    grid.slackDb = options.slackDb;
    return grid;
}

}  // namespace varnel::filter
