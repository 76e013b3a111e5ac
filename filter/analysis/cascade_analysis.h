#pragma once
// The analyses of an active cascade: its response from the component values
// (ideal op-amps, or the single-pole model when the cascade has a GBW), the
// scheme check, standard values and the tolerance yield. Losses are measured
// from the cascade's reference gain, so the pass band reads as the
// normalised function's loss (0 dB at its peak).
#include <complex>
#include <span>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/cascade_network.h"
#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/analysis/standard_values.h"
#include "varnel/filter/analysis/tolerance_yield.h"

namespace varnel::filter {

std::vector<ResponsePoint> response(const ActiveCascade& cascade, std::span<const double> frequenciesHz);

// H / referenceGain.
std::complex<double> transfer(const ActiveCascade& cascade, double frequencyHz);

SchemeCheck checkScheme(const ActiveCascade& cascade, const Requirements& requirements,
                        const CheckOptions& options = {});

// With lossy capacitors, the capacitor part of `quality` (lossy_parts.h; a
// cascade has no inductors), the op-amps as above. Losses from the same
// reference gain, so the capacitors' dissipation shows in the pass band.
std::vector<ResponsePoint> response(const ActiveCascade& cascade, const PartQuality& quality,
                                    std::span<const double> frequenciesHz);
SchemeCheck checkScheme(const ActiveCascade& cascade, const PartQuality& quality, const Requirements& requirements,
                        const CheckOptions& options = {});

// Every R and C to the series; the targets stay those of the design.
ActiveCascade roundToSeries(ActiveCascade cascade, Series series);
// Resistors and capacitors each to the series of their kind (where given).
ActiveCascade roundToSeries(ActiveCascade cascade, const SeriesByKind& series);

// Resistors and capacitors drawn per YieldOptions; op-amps are not varied.
YieldReport estimateYield(const ActiveCascade& cascade, const Requirements& requirements,
                          const YieldOptions& options);
// Every trial's capacitors with the losses of the model (cascade_network.h),
// checked as checkScheme with the quality checks the lossy cascade.
YieldReport estimateYield(const LossyCascade& lossy, const Requirements& requirements, const YieldOptions& options);

// The values of a run's trials in their order, as drawTrials of a ladder.
std::vector<LossyCascade> drawTrials(const LossyCascade& nominal, const YieldOptions& options);

}  // namespace varnel::filter
