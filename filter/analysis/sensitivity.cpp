#include "varnel/filter/analysis/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_grid.h"

namespace varnel::filter {

namespace {

// Relative step of the forward difference: small enough that the band
// extremes stay at their frequencies, large enough that rounding in the
// losses (about 1e-15 dB) stays far below the change.
constexpr double kRelativeStep = 1e-6;

template <class Design>
Sensitivities sensitivitiesOf(const Design& design, const Requirements& requirements, const CheckOptions& options) {
    Sensitivities result;
    result.nominal = checkScheme(design, requirements, options);
    const std::vector<double> values = partValues(design);
    const std::vector<PartQuantity> quantities = partQuantities(design);
    Design changed = design;
    std::vector<double> changedValues = values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        changedValues[i] = values[i] * (1 + kRelativeStep);
        setPartValues(changed, changedValues);
        const SchemeCheck check = checkScheme(changed, requirements, options);
        changedValues[i] = values[i];
        const double perPercent = 0.01 / kRelativeStep;
        result.parts.push_back(
            {i, quantities[i],
             (check.worstPassAttenuationDb - result.nominal.worstPassAttenuationDb) * perPercent,
             (check.leastStopAttenuationDb - result.nominal.leastStopAttenuationDb) * perPercent});
    }
    return result;
}

double sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

double lossDb(const auto& design, double frequencyHz) { return -20 * std::log10(std::abs(transfer(design, frequencyHz))); }

// The check's samples of one kind of band where the loss is a local
// maximum (pass) or minimum (stop) among its neighbours, the band edges,
// and the band's extreme as the check narrows it down between the samples.
template <class Design>
std::vector<double> criticalFrequencies(const Design& design, const Requirements& requirements, Band band,
                                        const CheckOptions& options) {
    const SchemeGrid grid = schemeGrid(requirements, orderOf(networkOf(design)), options);
    const SchemeCheck nominal = judge(bandExtremes(networkOf(design), grid), grid);
    std::vector<double> critical{band == Band::Pass ? nominal.worstPassHz : nominal.leastStopHz};
    const double worse = band == Band::Pass ? 1 : -1;
    for (const BandGrid& range : grid.bands) {
        if (range.band != band) continue;
        const std::vector<double>& hz = range.hz;
        std::vector<double> loss;
        for (const double f : hz) loss.push_back(worse * lossDb(design, f));
        for (std::size_t i = 0; i < hz.size(); ++i) {
            if (!std::isfinite(loss[i])) continue;  // a transmission zero: no part moves it off infinity
            const bool edge = i == 0 || i + 1 == hz.size();
            if (edge || (loss[i] >= loss[i - 1] && loss[i] >= loss[i + 1])) critical.push_back(hz[i]);
        }
    }
    return critical;
}

// Factors 1 + direction t sign(d loss / d value) at one frequency.
template <class Design>
std::vector<double> cornerAt(const Design& design, double frequencyHz, double direction,
                             const Tolerances& tolerances) {
    const std::vector<double> values = partValues(design);
    const std::vector<PartQuantity> quantities = partQuantities(design);
    const double nominal = lossDb(design, frequencyHz);
    std::vector<double> factors;
    Design changed = design;
    std::vector<double> changedValues = values;
    for (std::size_t i = 0; i < values.size(); ++i) {
        changedValues[i] = values[i] * (1 + kRelativeStep);
        setPartValues(changed, changedValues);
        changedValues[i] = values[i];
        const double slope = lossDb(changed, frequencyHz) - nominal;
        factors.push_back(1 + direction * sign(slope) * tolerancePercentOf(quantities[i], tolerances) / 100);
    }
    return factors;
}

template <class Design>
SchemeCheck cornerCheck(const Design& design, const std::vector<double>& factors, const Requirements& requirements,
                        const CheckOptions& options) {
    std::vector<double> corner = partValues(design);
    for (std::size_t i = 0; i < corner.size(); ++i) corner[i] *= factors[i];
    Design changed = design;
    setPartValues(changed, corner);
    return checkScheme(changed, requirements, options);
}

template <class Design>
WorstCase worstCaseOf(const Design& design, const Requirements& requirements, const Tolerances& tolerances,
                      const CheckOptions& options) {
    WorstCase result;
    bool first = true;
    for (const double hz : criticalFrequencies(design, requirements, Band::Pass, options)) {
        const std::vector<double> factors = cornerAt(design, hz, 1, tolerances);
        const SchemeCheck check = cornerCheck(design, factors, requirements, options);
        if (first || check.worstPassAttenuationDb > result.passCorner.worstPassAttenuationDb) {
            result.passFactors = factors;
            result.passCornerHz = hz;
            result.passCorner = check;
        }
        first = false;
    }
    first = true;
    for (const double hz : criticalFrequencies(design, requirements, Band::Stop, options)) {
        const std::vector<double> factors = cornerAt(design, hz, -1, tolerances);
        const SchemeCheck check = cornerCheck(design, factors, requirements, options);
        if (first || check.leastStopAttenuationDb < result.stopCorner.leastStopAttenuationDb) {
            result.stopFactors = factors;
            result.stopCornerHz = hz;
            result.stopCorner = check;
        }
        first = false;
    }
    return result;
}

}  // namespace

Sensitivities sensitivities(const Ladder& ladder, const Requirements& requirements, const CheckOptions& options) {
    return sensitivitiesOf(ladder, requirements, options);
}

Sensitivities sensitivities(const SallenKeyChain& chain, const Requirements& requirements,
                            const CheckOptions& options) {
    return sensitivitiesOf(chain, requirements, options);
}

Sensitivities sensitivities(const ActiveCascade& cascade, const Requirements& requirements,
                            const CheckOptions& options) {
    return sensitivitiesOf(cascade, requirements, options);
}

std::vector<std::size_t> rankedBySensitivity(const std::vector<PartSensitivity>& parts) {
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    const auto effect = [&](std::size_t i) {
        return std::max(std::abs(parts[i].worstPassDbPerPercent), std::abs(parts[i].leastStopDbPerPercent));
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return effect(a) > effect(b); });
    return order;
}

WorstCase worstCase(const Ladder& ladder, const Requirements& requirements, const Tolerances& tolerances,
                    const CheckOptions& options) {
    return worstCaseOf(ladder, requirements, tolerances, options);
}

WorstCase worstCase(const SallenKeyChain& chain, const Requirements& requirements, const Tolerances& tolerances,
                    const CheckOptions& options) {
    return worstCaseOf(chain, requirements, tolerances, options);
}

WorstCase worstCase(const ActiveCascade& cascade, const Requirements& requirements, const Tolerances& tolerances,
                    const CheckOptions& options) {
    return worstCaseOf(cascade, requirements, tolerances, options);
}

double tolerancePercentOf(PartQuantity quantity, const Tolerances& tolerances) {
    switch (quantity) {
        case PartQuantity::Inductance: return tolerances.inductorPercent;
        case PartQuantity::Capacitance: return tolerances.capacitorPercent;
        case PartQuantity::Resistance: return tolerances.resistorPercent;
    }
    return 0;
}

}  // namespace varnel::filter
