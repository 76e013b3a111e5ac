#pragma once
// Parts with loss. By default a part keeps its quality factor at every
// frequency, the usual constant-loss-tangent model of inductors and
// capacitors: an inductor of quality factor QL is Z = j omega L + omega L / QL,
// a series resistance rising with frequency, and a capacitor of QC is
// Y = j omega C + omega C / QC, a parallel conductance rising with
// frequency (the loss tangent tan delta = 1 / Q is constant). Given a
// reference frequency f0 instead, the resistances are fixed at the values
// that give those quality factors at f0, RL = 2 pi f0 L / QL and
// GC = 2 pi f0 C / QC, so that Q grows as f / f0 (an inductor's winding
// resistance, a capacitor's leakage). A fixed series resistance may be
// added to either kind besides: an inductor's DC resistance, a capacitor's
// ESR in series with its lossy capacitance.
#include <optional>
#include <span>
#include <vector>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

struct PartQuality {
    std::optional<double> inductorQ{};  // none: no loss from a quality factor
    std::optional<double> capacitorQ{};
    // None: constant Q at every frequency. Given: the loss resistances fixed
    // so that the parts have their Q at this frequency.
    std::optional<double> fixedAtHz{};
    double inductorSeriesOhm = 0;   // fixed, in series with every inductor
    double capacitorSeriesOhm = 0;  // fixed, in series with every capacitor (ESR)
};

// The pass-band edge of a low- or high-pass, the pass band's geometric
// centre for a band-pass and the stop band's for a band-reject filter (the
// frequency its resonators are tuned to): where the report gives the
// insertion loss, unless the Q are fixed at a frequency of their own.
double defaultQualityReferenceHz(const Requirements& requirements);

// The loss of one ladder element (0 where lossless or absent): its
// inductor's fixed series resistance and loss tangent 1 / QL, its
// capacitor's fixed parallel conductance, loss tangent 1 / QC and fixed
// series resistance.
struct ElementLoss {
    double inductorSeriesOhm = 0;
    double inductorLossTangent = 0;
    double capacitorParallelSiemens = 0;
    double capacitorLossTangent = 0;
    double capacitorSeriesOhm = 0;
};

std::vector<ElementLoss> elementLosses(const Ladder& ladder, const PartQuality& quality);

// The ladder with its losses: the transfer function as in response.h and
// the response and check of the lossless ladder with loss added.
struct LossyLadder {
    Ladder ladder;
    std::vector<ElementLoss> losses;  // one per element
    PartQuality quality;
    double referenceHz = 0;  // where the report gives the insertion loss
};

// The losses again from the ladder's values, the quality factors kept (a
// part drawn larger keeps its Q, so a resistance fixed from its Q scales
// with it; a fixed series resistance stays).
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
