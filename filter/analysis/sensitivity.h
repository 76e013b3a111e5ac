#pragma once
// Which parts matter: the change of the scheme check's worst pass-band loss
// and least stop-band loss per +1 % of every part's value, and the
// worst-case corners those changes point to at the given tolerances.
#include <cstddef>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/part_values.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/tolerance_yield.h"

namespace varnel::filter {

// Losses in dB as in response.h: a positive worstPassDbPerPercent makes the
// pass band worse as the value grows, a positive leastStopDbPerPercent makes
// the stop band better.
struct PartSensitivity {
    std::size_t part = 0;  // index into partValues
    PartQuantity quantity = PartQuantity::Inductance;
    double worstPassDbPerPercent = 0;
    double leastStopDbPerPercent = 0;
};

struct Sensitivities {
    SchemeCheck nominal;
    std::vector<PartSensitivity> parts;  // in the order of partValues
};

// The derivatives by the relative value, one-sided towards larger values
// (where two extremes of a band are equal, the one that grows decides),
// scaled to 1 %.
Sensitivities sensitivities(const Ladder& ladder, const Requirements& requirements, const CheckOptions& options = {});
Sensitivities sensitivities(const SallenKeyChain& chain, const Requirements& requirements,
                            const CheckOptions& options = {});
// The cascade's losses from its largest pass-band gain, as its check takes
// them (cascade_analysis.h); its op-amps as the cascade gives them.
Sensitivities sensitivities(const ActiveCascade& cascade, const Requirements& requirements,
                            const CheckOptions& options = {});

// Indices into `parts`, the largest effect first: the larger of the two
// magnitudes decides, ties keep the parts' order.
std::vector<std::size_t> rankedBySensitivity(const std::vector<PartSensitivity>& parts);

// Every part at the limit of its tolerance on the side its sensitivity
// points to: the pass corner raises the worst pass-band loss, the stop
// corner lowers the least stop-band loss. The band's extreme may move to
// another ripple peak or to an edge as the parts change, so the corner is
// taken from the sensitivities of the loss at every critical frequency of
// the band (its local extremes among the check's samples, the extreme the
// check finds and its edges), each corner checked exactly, and the worst
// kept.
struct WorstCase {
    std::vector<double> passFactors;  // value factors of the pass corner, 1 + t, 1 - t or 1
    std::vector<double> stopFactors;
    double passCornerHz = 0;  // the critical frequency whose signs gave the corner
    double stopCornerHz = 0;
    SchemeCheck passCorner;   // its worstPassAttenuationDb is the pass band's worst case
    SchemeCheck stopCorner;   // its leastStopAttenuationDb is the stop band's worst case
};

WorstCase worstCase(const Ladder& ladder, const Requirements& requirements, const Tolerances& tolerances,
                    const CheckOptions& options = {});
WorstCase worstCase(const SallenKeyChain& chain, const Requirements& requirements, const Tolerances& tolerances,
                    const CheckOptions& options = {});
WorstCase worstCase(const ActiveCascade& cascade, const Requirements& requirements, const Tolerances& tolerances,
                    const CheckOptions& options = {});

double tolerancePercentOf(PartQuantity quantity, const Tolerances& tolerances);

}  // namespace varnel::filter
