#pragma once
// Parts with loss. An inductor of quality factor QL gets a resistance in
// series, RL = 2 pi f0 L / QL; a capacitor of QC a conductance in
// parallel, GC = 2 pi f0 C / QC; both fixed at the values that give those
// quality factors at the reference frequency f0. The resistances do not
// change with frequency, so the inductor's Q grows as f / f0 and the
// capacitor's as f / f0 too (Q = omega C / GC); near f0, where the pass band
// lies, the parts have the Q given, and a circuit simulator takes the same
// circuit with ordinary resistors.
#include <optional>
#include <span>
#include <vector>

#include "filter/analysis/response.h"
#include "filter/analysis/scheme_check.h"
#include "filter/design.h"

namespace varnel::filter {

struct PartQuality {
    std::optional<double> inductorQ;   // none: a lossless inductor
    std::optional<double> capacitorQ;  // none: a lossless capacitor
    std::optional<double> referenceHz; // none: defaultQualityReferenceHz
};

// The pass-band edge of a low- or high-pass, the pass band's geometric
// centre for a band-pass and the stop band's for a band-reject filter (the
// frequency its resonators are tuned to).
double defaultQualityReferenceHz(const Requirements& requirements);

// The loss of one ladder element: a series resistance of its inductor and
// a parallel conductance of its capacitor (0 where lossless or absent).
struct ElementLoss {
    double inductorSeriesOhm = 0;
    double capacitorParallelSiemens = 0;
};

std::vector<ElementLoss> elementLosses(const Ladder& ladder, const PartQuality& quality, double referenceHz);

// The ladder with its losses: the transfer function as in response.h and
// the response and check of the lossless ladder with loss added.
struct LossyLadder {
    Ladder ladder;
    std::vector<ElementLoss> losses;  // one per element
    PartQuality quality;
    double referenceHz = 0;
};

// The losses again from the ladder's values, the quality factors kept (a
// part drawn larger keeps its Q, so its resistance scales with it).
void updateLosses(LossyLadder& lossy);

LossyLadder withLosses(const Ladder& ladder, const Requirements& requirements, const PartQuality& quality);

std::complex<double> transfer(const LossyLadder& lossy, double frequencyHz);
// The group delay by the central difference of the phase (relative step 1e-6).
std::vector<ResponsePoint> response(const LossyLadder& lossy, std::span<const double> frequenciesHz);
SchemeCheck checkScheme(const LossyLadder& lossy, const Requirements& requirements, const CheckOptions& options = {});
// The smallest loss in the pass bands, found like the check's extremes: with
// lossy parts the pass band's top lies below 0 dB.
double leastPassAttenuationDb(const LossyLadder& lossy, const Requirements& requirements);

}  // namespace varnel::filter
