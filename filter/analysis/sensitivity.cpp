#include "filter/analysis/sensitivity.h"

#include <algorithm>
#include <cmath>
#include <numeric>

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

template <class Design>
SchemeCheck cornerCheck(const Design& design, const std::vector<double>& values, const std::vector<double>& factors,
                        const Requirements& requirements, const CheckOptions& options) {
    std::vector<double> corner(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) corner[i] = values[i] * factors[i];
    Design changed = design;
    setPartValues(changed, corner);
    return checkScheme(changed, requirements, options);
}

template <class Design>
WorstCase worstCaseOf(const Design& design, const Requirements& requirements, const Sensitivities& sensitivities,
                      const Tolerances& tolerances, const CheckOptions& options) {
    WorstCase result;
    result.linearWorstPassDb = sensitivities.nominal.worstPassAttenuationDb;
    result.linearLeastStopDb = sensitivities.nominal.leastStopAttenuationDb;
    for (const PartSensitivity& part : sensitivities.parts) {
        const double percent = tolerancePercentOf(part.quantity, tolerances);
        result.passFactors.push_back(1 + sign(part.worstPassDbPerPercent) * percent / 100);
        result.stopFactors.push_back(1 - sign(part.leastStopDbPerPercent) * percent / 100);
        result.linearWorstPassDb += std::abs(part.worstPassDbPerPercent) * percent;
        result.linearLeastStopDb -= std::abs(part.leastStopDbPerPercent) * percent;
    }
    const std::vector<double> values = partValues(design);
    result.passCorner = cornerCheck(design, values, result.passFactors, requirements, options);
    result.stopCorner = cornerCheck(design, values, result.stopFactors, requirements, options);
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

std::vector<std::size_t> rankedBySensitivity(const std::vector<PartSensitivity>& parts) {
    std::vector<std::size_t> order(parts.size());
    std::iota(order.begin(), order.end(), 0);
    const auto effect = [&](std::size_t i) {
        return std::max(std::abs(parts[i].worstPassDbPerPercent), std::abs(parts[i].leastStopDbPerPercent));
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return effect(a) > effect(b); });
    return order;
}

WorstCase worstCase(const Ladder& ladder, const Requirements& requirements, const Sensitivities& sensitivities,
                    const Tolerances& tolerances, const CheckOptions& options) {
    return worstCaseOf(ladder, requirements, sensitivities, tolerances, options);
}

WorstCase worstCase(const SallenKeyChain& chain, const Requirements& requirements, const Sensitivities& sensitivities,
                    const Tolerances& tolerances, const CheckOptions& options) {
    return worstCaseOf(chain, requirements, sensitivities, tolerances, options);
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
