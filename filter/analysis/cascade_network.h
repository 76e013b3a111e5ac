#pragma once
// The active cascade as the analysis walks it: with ideal op-amps every
// section reduces to the coefficients of its transfer function (from the node
// equations of its topology, see coefficientsOf); with single-pole op-amps
// of a finite gain-bandwidth product every section is solved by its full
// nodal equations at each frequency.
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/network_evaluation.h"

namespace varnel::filter {

// The op-amp of the finite-GBW model: A(s) = A0 / (1 + s A0 / (2 pi GBW)),
// a single pole with this DC gain (100 dB).
constexpr double kAmplifierDcGain = 1e5;

// The losses of every capacitor of the cascade (the part model of
// lossy_parts.h): a loss tangent 1 / QC (constant Q), a parallel conductance
// per farad 2 pi f0 / QC (Q fixed at f0) and a series resistance (ESR).
struct CapacitorLoss {
    double lossTangent = 0;
    double parallelSiemensPerFarad = 0;
    double seriesOhm = 0;

    bool any() const { return lossTangent > 0 || parallelSiemensPerFarad > 0 || seriesOhm > 0; }
};

// The capacitor part of `quality` (a cascade has no inductors).
CapacitorLoss capacitorLossOf(const PartQuality& quality);

// A cascade of lossy capacitors. The loss model holds for any value, so a
// capacitor drawn for a yield trial keeps its Q (constant, or at f0) and its
// ESR, as a ladder's lossy parts do.
struct LossyCascade {
    ActiveCascade cascade;
    CapacitorLoss loss;
};

// The admittance of a capacitor of `farad` at s = j omega with its losses.
std::complex<double> capacitorAdmittance(double farad, std::complex<double> s, const CapacitorLoss& loss);

struct CascadeNetwork {
    std::vector<SectionCoefficients> sections;
    double referenceGain = 1;
    double gbwHz = 0;
    CapacitorLoss capacitorLoss;  // lossy capacitors are solved by the nodal equations
    int lowPassOrder = 0;  // of the normalised function: the ripples the scheme check resolves
    const ActiveCascade* circuit = nullptr;  // the circuits, for the finite-GBW model
};

void fillNetwork(const ActiveCascade& cascade, CascadeNetwork& network);
CascadeNetwork networkOf(const ActiveCascade& cascade);
void fillNetwork(const LossyCascade& lossy, CascadeNetwork& network);
CascadeNetwork networkOf(const LossyCascade& lossy);

// As for the Sallen-Key chain (scheme_grid.h): the check samples the ripples
// of the normalised low-pass, and the loss is taken from the cascade's
// largest gain in the pass bands, so that a trial's gain error alone does
// not fail it.
inline int orderOf(const CascadeNetwork& network) { return network.lowPassOrder; }
constexpr bool lossFromPeakGain(const CascadeNetwork&) { return true; }

// The modified nodal equations of one section (node voltages and op-amp
// output currents) with its input at 1 V: its output voltage. gbwHz 0 makes
// every op-amp ideal (equal input voltages).
std::complex<double> solveSection(const ActiveSection& section, std::complex<double> s, double gbwHz,
                                  const CapacitorLoss& loss = {});

// The output of solveSection by Cramer's rule, output = numerator /
// determinant, with every op-amp's equation written as V_out / A(s) =
// V+ - V- (lossless capacitors): both are then polynomials in s, of a degree
// at most the number of unknowns (node voltages and op-amp currents).
struct SectionDeterminants {
    std::complex<double> numerator;
    std::complex<double> determinant;
};
SectionDeterminants sectionDeterminants(const ActiveSection& section, std::complex<double> s, double gbwHz);

// Whether the cascade is evaluated by the nodal equations of its sections
// rather than by their ideal coefficients.
inline bool solvedByNodes(const CascadeNetwork& network) { return network.gbwHz > 0 || network.capacitorLoss.any(); }

// H of the cascade at s.
std::complex<double> cascadeTransferAt(const CascadeNetwork& network, std::complex<double> s);

// 1 / H of the cascade; the loss is its magnitude squared times the
// reference gain squared.
inline PhasorBlock phasorBlock(const CascadeNetwork& network, const AngularFrequency* w) {
    PhasorBlock value;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) {
        const Complex s(0, w[k].radPerS);
        if (solvedByNodes(network)) {
            value[k] = 1.0 / cascadeTransferAt(network, s);
            continue;
        }
        Complex product = 1;
        for (const SectionCoefficients& h : network.sections) {
            const auto& n = h.numerator;
            const auto& d = h.denominator;
            product *= ((d[2] * s + d[1]) * s + d[0]) / ((n[2] * s + n[1]) * s + n[0]);
        }
        value[k] = product;
    }
    return value;
}

inline double powerScaleOf(const CascadeNetwork& network) { return network.referenceGain * network.referenceGain; }

// Every section's zeros on the axis (n0 + n2 s^2 = 0) and the frequency
// sqrt(d0 / d2) of its poles, from its ideal coefficients: a finite GBW or
// lossy capacitors move them a little and widen rather than sharpen them.
inline void criticalHz(const CascadeNetwork& network, std::vector<double>& hz) {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    for (const SectionCoefficients& h : network.sections) {
        const auto& n = h.numerator;
        const auto& d = h.denominator;
        if (n[2] != 0 && n[0] / n[2] > 0) hz.push_back(std::sqrt(n[0] / n[2]) / kTwoPi);
        if (d[2] != 0 && d[0] / d[2] > 0) hz.push_back(std::sqrt(d[0] / d[2]) / kTwoPi);
    }
}

inline LossBlock lossPowerRatios(const CascadeNetwork& network, const AngularFrequency* w) {
    LossBlock ratio;
    const double reference = network.referenceGain * network.referenceGain;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) {
        if (solvedByNodes(network)) {
            ratio[k] = reference / std::norm(cascadeTransferAt(network, {0, w[k].radPerS}));
            continue;
        }
        const double x = w[k].radPerS * w[k].radPerS;
        double value = reference;
        for (const SectionCoefficients& h : network.sections) {
            const auto& n = h.numerator;
            const auto& d = h.denominator;
            const double nRe = n[0] - n[2] * x, nIm = n[1] * w[k].radPerS;
            const double dRe = d[0] - d[2] * x, dIm = d[1] * w[k].radPerS;
            value *= (dRe * dRe + dIm * dIm) / (nRe * nRe + nIm * nIm);
        }
        ratio[k] = value;
    }
    return ratio;
}

}  // namespace varnel::filter
