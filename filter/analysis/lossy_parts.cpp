#include "filter/analysis/lossy_parts.h"

#include <cmath>
#include <numbers>

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

// The element as an impedance: the lossy inductor RL + j omega L, the lossy
// capacitor 1 / (GC + j omega C), in series or in parallel as the element
// joins them.
Complex impedanceOf(const LadderElement& element, const ElementLoss& loss, double omega) {
    const Complex inductor(loss.inductorSeriesOhm, omega * element.inductanceHenry);
    const Complex capacitorAdmittance(loss.capacitorParallelSiemens, omega * element.capacitanceFarad);
    switch (element.kind) {
        case LadderElementKind::Inductor: return inductor;
        case LadderElementKind::Capacitor: return 1.0 / capacitorAdmittance;
        case LadderElementKind::SeriesResonator: return inductor + 1.0 / capacitorAdmittance;
        case LadderElementKind::ParallelResonator: return 1.0 / (1.0 / inductor + capacitorAdmittance);
    }
    return {};
}

// From the load back to the source: the source voltage that drives 1 A
// into the load (see network_evaluation.h).
Complex denominatorOf(const LossyLadder& lossy, double frequencyHz) {
    const double omega = 2 * std::numbers::pi * frequencyHz;
    Complex voltage = lossy.ladder.loadOhm;
    Complex current = 1;
    for (std::size_t k = lossy.ladder.elements.size(); k-- > 0;) {
        const LadderElement& element = lossy.ladder.elements[k];
        const Complex z = impedanceOf(element, lossy.losses[k], omega);
        if (element.arm == Arm::Series) voltage += z * current;
        else current += voltage / z;
    }
    return voltage + lossy.ladder.sourceOhm * current;
}

double lossDb(const LossyLadder& lossy, double frequencyHz) {
    return -20 * std::log10(std::abs(transfer(lossy, frequencyHz)));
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

std::vector<ElementLoss> elementLosses(const Ladder& ladder, const PartQuality& quality, double referenceHz) {
    const double omega = 2 * std::numbers::pi * referenceHz;
    std::vector<ElementLoss> losses;
    for (const LadderElement& element : ladder.elements) {
        ElementLoss loss;
        if (quality.inductorQ && element.kind != LadderElementKind::Capacitor)
            loss.inductorSeriesOhm = omega * element.inductanceHenry / *quality.inductorQ;
        if (quality.capacitorQ && element.kind != LadderElementKind::Inductor)
            loss.capacitorParallelSiemens = omega * element.capacitanceFarad / *quality.capacitorQ;
        losses.push_back(loss);
    }
    return losses;
}

LossyLadder withLosses(const Ladder& ladder, const Requirements& requirements, const PartQuality& quality) {
    const double referenceHz = quality.referenceHz.value_or(defaultQualityReferenceHz(requirements));
    return {ladder, elementLosses(ladder, quality, referenceHz)};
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
    SchemeCheck check;
    check.passLimitDb = std::abs(options.checkPassDb.value_or(requirements.passAttenuationDb));
    check.stopLimitDb = std::abs(options.checkStopDb.value_or(requirements.stopAttenuationDb));
    check.leastStopAttenuationDb = INFINITY;
    check.worstPassAttenuationDb = -INFINITY;
    for (const SchemeFrequency& f : schemeFrequencies(requirements, options.frequencyCount)) {
        const double loss = lossDb(lossy, f.frequencyHz);
        if (f.band == Band::Pass && loss > check.worstPassAttenuationDb) {
            check.worstPassAttenuationDb = loss;
            check.worstPassHz = f.frequencyHz;
        }
        if (f.band == Band::Stop && loss < check.leastStopAttenuationDb) {
            check.leastStopAttenuationDb = loss;
            check.leastStopHz = f.frequencyHz;
        }
    }
    check.passMarginDb = check.passLimitDb - check.worstPassAttenuationDb;
    check.stopMarginDb = check.leastStopAttenuationDb - check.stopLimitDb;
    check.passes = check.passMarginDb >= -options.slackDb && check.stopMarginDb >= -options.slackDb;
    return check;
}

}  // namespace varnel::filter
