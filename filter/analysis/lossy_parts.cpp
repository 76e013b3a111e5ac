#include "varnel/filter/analysis/lossy_parts.h"

#include "varnel/filter/analysis/lossy_network.h"
#include "varnel/filter/analysis/scheme_grid.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

Complex denominatorOf(const LossyLadder& lossy, double frequencyHz) {
    return denominatorOf(networkOf(lossy), 2 * std::numbers::pi * frequencyHz);
}

// The loss of one element from the part model; `element` carries the values
// the resistances fixed from a Q are taken from.
ElementLoss lossOf(const LadderElement& element, const PartQuality& quality) {
    ElementLoss loss;
    const double fixedOmega = quality.fixedAtHz ? 2 * std::numbers::pi * *quality.fixedAtHz : 0;
    if (element.kind != LadderElementKind::Capacitor) {
        loss.inductorSeriesOhm = quality.inductorSeriesOhm;
        if (quality.inductorQ && quality.fixedAtHz)
            loss.inductorSeriesOhm += fixedOmega * element.inductanceHenry / *quality.inductorQ;
        else if (quality.inductorQ)
            loss.inductorLossTangent = 1 / *quality.inductorQ;
    }
    if (element.kind != LadderElementKind::Inductor) {
        loss.capacitorSeriesOhm = quality.capacitorSeriesOhm;
        if (quality.capacitorQ && quality.fixedAtHz)
            loss.capacitorParallelSiemens = fixedOmega * element.capacitanceFarad / *quality.capacitorQ;
        else if (quality.capacitorQ)
            loss.capacitorLossTangent = 1 / *quality.capacitorQ;
    }
    return loss;
}

}  // namespace

double defaultQualityReferenceHz(const Requirements& requirements) {
    const auto& f = requirements.edgeHz;
    switch (requirements.response) {
        case Response::LowPass: return f[0];
        case Response::HighPass: return f[1];
        case Response::BandPass: return std::sqrt(f[1] * f[2]);
        case Response::BandReject: return std::sqrt(f[1] * f[2]);
    }
    return f[0];
}

std::vector<ElementLoss> elementLosses(const Ladder& ladder, const PartQuality& quality) {
    std::vector<ElementLoss> losses;
    for (const LadderElement& element : ladder.elements) losses.push_back(lossOf(element, quality));
    return losses;
}

LossyLadder withLosses(const Ladder& ladder, const Requirements& requirements, const PartQuality& quality) {
    const double referenceHz = quality.fixedAtHz.value_or(defaultQualityReferenceHz(requirements));
    return {ladder, elementLosses(ladder, quality), quality, referenceHz};
}

void updateLosses(LossyLadder& lossy) {
    if (!lossy.quality.fixedAtHz) return;
    for (std::size_t k = 0; k < lossy.ladder.elements.size(); ++k)
        lossy.losses[k] = lossOf(lossy.ladder.elements[k], lossy.quality);
}

Complex transfer(const LossyLadder& lossy, double frequencyHz) {
    return 2 * std::sqrt(lossy.ladder.sourceOhm * lossy.ladder.loadOhm) / denominatorOf(lossy, frequencyHz);
}

std::vector<ResponsePoint> response(const LossyLadder& lossy, std::span<const double> frequenciesHz) {
    std::vector<ResponsePoint> points;
    for (const double hz : frequenciesHz) {
        const Complex h = transfer(lossy, hz);
        const double step = hz * 1e-6;
        const Complex ratio = transfer(lossy, hz + step) / transfer(lossy, hz - step);
        points.push_back({hz, -20 * std::log10(std::abs(h)), std::arg(h),
                          -std::arg(ratio) / (2 * std::numbers::pi * 2 * step)});
    }
    return points;
}

SchemeCheck checkScheme(const LossyLadder& lossy, const Requirements& requirements, const CheckOptions& options) {
    const LossyLadderNetwork network = networkOf(lossy);
    const SchemeGrid grid = schemeGrid(requirements, orderOf(network), options);
    return judge(bandExtremes(network, grid), grid);
}

double leastPassAttenuationDb(const LossyLadder& lossy, const Requirements& requirements) {
    const LossyLadderNetwork network = networkOf(lossy);
    const SchemeGrid grid = schemeGrid(requirements, orderOf(network), {});
    double least = std::numeric_limits<double>::infinity();
    BandSamples samples;
    for (const BandGrid& band : grid.bands) {
        if (band.band != Band::Pass) continue;
        sampleBand(network, band.hz, band.at, samples);
        least = std::min(least, 1 / extremum_search::extremeOfBand(network, std::span<const double>(samples.hz),
                                                                     std::span<const double>(samples.ratios), false)
                                        .score);
    }
    return 10 * std::log10(least);
}

}  // namespace varnel::filter
