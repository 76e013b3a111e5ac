#include "varnel/filter/dissipation_loss.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "varnel/filter/analysis/response.h"

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

// The immittance of one piece at the complex frequency s: an impedance for
// a series arm, an admittance for a shunt arm.
Complex pieceImmittance(const LadderElement& element, Complex s, bool impedance) {
    const double l = element.inductanceHenry;
    const double c = element.capacitanceFarad;
    switch (element.kind) {
        case LadderElementKind::Inductor: return impedance ? s * l : 1.0 / (s * l);
        case LadderElementKind::Capacitor: return impedance ? 1.0 / (s * c) : s * c;
        case LadderElementKind::SeriesResonator: {
            const Complex z = s * l + 1.0 / (s * c);
            return impedance ? z : 1.0 / z;
        }
        case LadderElementKind::ParallelResonator: {
            const Complex y = s * c + 1.0 / (s * l);
            return impedance ? 1.0 / y : y;
        }
    }
    return {};
}

// The transducer loss in dB of the ladder at the complex frequency s, by
// its chain matrix; an arm of two pieces adds their impedances (joined in
// series) or admittances (in parallel).
double lossAt(const Ladder& ladder, Complex s) {
    Complex a = 1, b = 0, c = 0, d = 1;
    const auto& elements = ladder.elements;
    for (std::size_t k = 0; k < elements.size();) {
        const bool series = elements[k].arm == Arm::Series;
        const Joining joining = elements[k].joining;
        // Pieces of one arm add as the immittance the joining sums.
        const bool sumImpedance = joining == Joining::Series;
        const bool asImpedance = joining == Joining::Single ? series : sumImpedance;
        Complex sum = 0;
        const int index = elements[k].index;
        for (; k < elements.size() && elements[k].index == index; ++k)
            sum += pieceImmittance(elements[k], s, asImpedance);
        const Complex armValue = asImpedance == series ? sum : 1.0 / sum;
        if (series) {
            b += a * armValue;
            d += c * armValue;
        } else {
            a += b * armValue;
            c += d * armValue;
        }
    }
    const double rs = ladder.sourceOhm;
    const double rl = ladder.loadOhm;
    return 10 * std::log10(std::norm(a * rl + b + c * rs * rl + d * rs) / (4 * rs * rl));
}

}  // namespace

std::optional<DissipationPrediction> predictDissipation(const Design& design, std::optional<double> inductorQ,
                                                        std::optional<double> capacitorQ) {
    const auto* ladder = std::get_if<Ladder>(&design.result);
    if (!ladder || design.requirements.response != Response::BandPass || (!inductorQ && !capacitorQ)) return {};
    const double inverseQ = (inductorQ ? 1 / *inductorQ : 0) + (capacitorQ ? 1 / *capacitorQ : 0);
    DissipationPrediction prediction;
    prediction.unloadedQ = 1 / inverseQ;
    prediction.centreHz = std::sqrt(design.estimate.centreHzSquared);
    const std::vector<double> hz{design.requirements.edgeHz[1], prediction.centreHz, design.requirements.edgeHz[2]};
    const auto points = response(*ladder, hz);
    prediction.firstOrderCentreLossDb =
        4.343 * 2 * std::numbers::pi * prediction.centreHz * points[1].groupDelaySeconds * inverseQ;
    const double shift = 2 * std::numbers::pi * prediction.centreHz * inverseQ / 2;
    const auto loss = [&](double f) { return lossAt(*ladder, Complex(shift, 2 * std::numbers::pi * f)); };
    prediction.centreLossDb = loss(hz[1]);
    prediction.worstEdgeLossDb = std::max(loss(hz[0]), loss(hz[2]));
    prediction.roundingDb = prediction.worstEdgeLossDb - prediction.centreLossDb;
    prediction.allowedRoundingDb = std::fabs(design.requirements.passAttenuationDb);
    // The rounding grows about as 1 / Qu.
    prediction.feasible = prediction.roundingDb <= prediction.allowedRoundingDb;
    prediction.neededQ = prediction.unloadedQ * prediction.roundingDb / prediction.allowedRoundingDb;
    return prediction;
}

}  // namespace varnel::filter
