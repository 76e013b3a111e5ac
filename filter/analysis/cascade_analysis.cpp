#include "varnel/filter/analysis/cascade_analysis.h"

#include <cmath>
#include <numbers>

#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/scheme_grid.h"

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

// The group delay -d(arg H)/d(omega) by a central difference of the phase
// over a relative step of 1e-6 (the sections' transfer functions are smooth).
double groupDelayAt(const CascadeNetwork& network, double radPerS) {
    const double step = radPerS * 1e-6;
    const Complex above = cascadeTransferAt(network, {0, radPerS + step});
    const Complex below = cascadeTransferAt(network, {0, radPerS - step});
    return -std::arg(above / below) / (2 * step);
}

// The network refers to `cascade` itself, which outlives it.
CascadeNetwork networkOf(const ActiveCascade& cascade, const PartQuality& quality) {
    CascadeNetwork network = networkOf(cascade);
    network.capacitorLoss = capacitorLossOf(quality);
    return network;
}

std::vector<ResponsePoint> responseOf(const CascadeNetwork& network, std::span<const double> frequenciesHz) {
    const ActiveCascade& cascade = *network.circuit;
    std::vector<ResponsePoint> points;
    points.reserve(frequenciesHz.size());
    for (const double hz : frequenciesHz) {
        const double radPerS = 2 * std::numbers::pi * hz;
        const Complex h = cascadeTransferAt(network, {0, radPerS});
        ResponsePoint point;
        point.frequencyHz = hz;
        point.attenuationDb = 20 * std::log10(cascade.referenceGain / std::abs(h));
        point.phaseRad = std::arg(h);
        point.groupDelaySeconds = groupDelayAt(network, radPerS);
        points.push_back(point);
    }
    return points;
}

}  // namespace

std::vector<ResponsePoint> response(const ActiveCascade& cascade, std::span<const double> frequenciesHz) {
    return responseOf(networkOf(cascade), frequenciesHz);
}

std::vector<ResponsePoint> response(const ActiveCascade& cascade, const PartQuality& quality,
                                    std::span<const double> frequenciesHz) {
    return responseOf(networkOf(cascade, quality), frequenciesHz);
}

SchemeCheck checkScheme(const ActiveCascade& cascade, const PartQuality& quality, const Requirements& requirements,
                        const CheckOptions& options) {
    const CascadeNetwork network = networkOf(cascade, quality);
    const SchemeGrid grid = schemeGrid(requirements, orderOf(network), options);
    return judge(bandExtremes(network, grid), grid);
}

Complex transfer(const ActiveCascade& cascade, double frequencyHz) {
    return cascadeTransferAt(networkOf(cascade), {0, 2 * std::numbers::pi * frequencyHz}) / cascade.referenceGain;
}

SchemeCheck checkScheme(const ActiveCascade& cascade, const Requirements& requirements, const CheckOptions& options) {
    const CascadeNetwork network = networkOf(cascade);
    const SchemeGrid grid = schemeGrid(requirements, orderOf(network), options);
    return judge(bandExtremes(network, grid), grid);
}

ActiveCascade roundToSeries(ActiveCascade cascade, Series series) {
    for (ActiveSection& section : cascade.sections)
        for (SectionPart& part : section.parts) part.value = nearestStandardValue(part.value, series);
    return cascade;
}

ActiveCascade roundToSeries(ActiveCascade cascade, const SeriesByKind& series) {
    for (ActiveSection& section : cascade.sections) {
        for (SectionPart& part : section.parts) {
            const auto& kind = part.kind == PartKind::Resistor ? series.resistor : series.capacitor;
            if (kind) part.value = nearestStandardValue(part.value, *kind);
        }
    }
    return cascade;
}

}  // namespace varnel::filter
