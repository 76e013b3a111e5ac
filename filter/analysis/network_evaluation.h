#pragma once
// Evaluation of the networks at one frequency. Both walk from the output to
// the input with the Kirchhoff equations of each node (the node voltages and
// branch currents of a ladder or a Sallen-Key section), so that the transfer
// function H = K / D needs no matrix: D is the input voltage that gives the
// chosen output. The phasor type is std::complex for the magnitude, or a
// phasor carrying its derivative by omega for the group delay.
#include <array>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

#include "varnel/filter/analysis/network.h"

namespace varnel::filter {

using Complex = std::complex<double>;

// A phasor and its derivative with respect to omega (forward-mode
// differentiation through the network equations).
struct DualPhasor {
    Complex value;
    Complex derivative;

    DualPhasor(double real = 0) : value(real) {}
    DualPhasor(Complex value_, Complex derivative_) : value(value_), derivative(derivative_) {}
};

inline DualPhasor operator+(const DualPhasor& a, const DualPhasor& b) {
    return {a.value + b.value, a.derivative + b.derivative};
}
inline DualPhasor operator-(const DualPhasor& a, const DualPhasor& b) {
    return {a.value - b.value, a.derivative - b.derivative};
}
inline DualPhasor operator*(const DualPhasor& a, const DualPhasor& b) {
    return {a.value * b.value, a.derivative * b.value + a.value * b.derivative};
}

// x(omega) of a reactance, and dx / domega.
inline double reactanceAt(const Reactance& r, const AngularFrequency& w) {
    const double x = r.slope * w.radPerS - r.inverseSlope * w.inverse;
    return r.reciprocal ? -1 / x : x;
}

inline double reactanceSlopeAt(const Reactance& r, const AngularFrequency& w) {
    const double x = r.slope * w.radPerS - r.inverseSlope * w.inverse;
    const double slope = r.slope + r.inverseSlope * w.inverse * w.inverse;
    return r.reciprocal ? slope / (x * x) : slope;
}

// An arm of several pieces: x of the pieces' impedances summed (series) or
// combined as 1 / sum(1 / x) (parallel); a shunt arm's admittance is then
// y = -1 / x. Its slope follows by the same rules.
inline double combinedImpedanceAt(const LadderBranch& branch, const AngularFrequency& w) {
    double sum = 0;
    for (const Reactance& piece : branch.pieces)
        sum += branch.joining == Joining::Series ? reactanceAt(piece, w) : 1 / reactanceAt(piece, w);
    return branch.joining == Joining::Series ? sum : 1 / sum;
}

inline double branchReactanceAt(const LadderBranch& branch, const AngularFrequency& w) {
    if (branch.pieces.empty()) return reactanceAt(branch.reactance, w);
    const double x = combinedImpedanceAt(branch, w);
    return branch.arm == Arm::Series ? x : -1 / x;
}

inline double branchReactanceSlopeAt(const LadderBranch& branch, const AngularFrequency& w) {
    if (branch.pieces.empty()) return reactanceSlopeAt(branch.reactance, w);
    double slope = 0;
    for (const Reactance& piece : branch.pieces) {
        const double x = reactanceAt(piece, w);
        slope += branch.joining == Joining::Series ? reactanceSlopeAt(piece, w)
                                                   : reactanceSlopeAt(piece, w) / (x * x);
    }
    const double x = combinedImpedanceAt(branch, w);
    if (branch.joining == Joining::Parallel) slope *= x * x;
    return branch.arm == Arm::Series ? slope : slope / (x * x);
}

template <class Phasor>
Phasor phasorOf(const Immittance& immittance, const AngularFrequency& w);

template <class Phasor>
Phasor branchPhasorOf(const LadderBranch& branch, const AngularFrequency& w);

template <>
inline Complex branchPhasorOf<Complex>(const LadderBranch& branch, const AngularFrequency& w) {
    return {0, branchReactanceAt(branch, w)};
}

template <>
inline DualPhasor branchPhasorOf<DualPhasor>(const LadderBranch& branch, const AngularFrequency& w) {
    return {Complex(0, branchReactanceAt(branch, w)), Complex(0, branchReactanceSlopeAt(branch, w))};
}

template <>
inline Complex phasorOf<Complex>(const Immittance& immittance, const AngularFrequency& w) {
    return {immittance.real, reactanceAt(immittance.reactance, w)};
}

template <>
inline DualPhasor phasorOf<DualPhasor>(const Immittance& immittance, const AngularFrequency& w) {
    return {phasorOf<Complex>(immittance, w), Complex(0, reactanceSlopeAt(immittance.reactance, w))};
}

// Source voltage that drives 1 A into the load: H = 2 sqrt(Rs Rl) / D is
// the transducer function, |H| = 1 when the load takes all the power the
// source can give.
template <class Phasor>
Phasor denominatorOf(const LadderNetwork& network, const AngularFrequency& w) {
    Phasor voltage(network.loadOhm);
    Phasor current(1);
    for (const LadderBranch& branch : network.branches) {
        const Phasor arm = branchPhasorOf<Phasor>(branch, w);
        if (branch.arm == Arm::Series) {
            voltage = voltage + arm * current;
        } else {
            current = current + arm * voltage;
        }
    }
    return voltage + Phasor(network.sourceOhm) * current;
}

inline double numeratorOf(const LadderNetwork& network) {
    return 2 * std::sqrt(network.sourceOhm * network.loadOhm);
}

// Input voltage of every section for 1 V at its amplifier input (A V at its
// output), multiplied along the chain: H / A^m = 1 / D.
template <class Phasor>
Phasor denominatorOf(const ChainNetwork& network, const AngularFrequency& w) {
    Phasor product(1);
    for (const ChainSectionNetwork& section : network.sections) {
        Phasor voltage(1);
        Phasor current(0);
        for (int i = 0; i < section.stepCount; ++i) {
            const ChainStep& step = section.steps[i];
            const Phasor across = step.shuntToOutput ? voltage - Phasor(network.gain) : voltage;
            current = current + across * phasorOf<Phasor>(step.shuntAdmittance, w);
            voltage = voltage + phasorOf<Phasor>(step.seriesImpedance, w) * current;
        }
        product = product * voltage;
    }
    return product;
}

inline double numeratorOf(const ChainNetwork&) { return 1; }

// |D / K|^2, the loss as a power ratio, at four frequencies at once: the
// walks at different frequencies are independent, so the processor
// overlaps them.
constexpr std::size_t kFrequencyBlock = 4;
using LossBlock = std::array<double, kFrequencyBlock>;

// Repeats the last frequency up to a whole number of blocks.
inline void padToBlocks(std::vector<AngularFrequency>& frequencies) {
    while (!frequencies.empty() && frequencies.size() % kFrequencyBlock != 0) frequencies.push_back(frequencies.back());
}

// The value whose magnitude is the loss at four frequencies at once: the
// denominator D of H = K / D (see denominatorOf), or for a cascade 1 / H.
// Its phase serves the scheme check's search for sharp turns (band_turns.h).
using PhasorBlock = std::array<Complex, kFrequencyBlock>;

// The ladder's arms are pure reactances, so its walk needs only real
// arithmetic: v += j x i in a series arm, i += j y v in a shunt arm.
inline PhasorBlock phasorBlock(const LadderNetwork& network, const AngularFrequency* w) {
    LossBlock vRe, vIm{}, iRe, iIm{}, x;
    vRe.fill(network.loadOhm);
    iRe.fill(1);
    for (const LadderBranch& branch : network.branches) {
        if (branch.pieces.empty()) {
            const Reactance& r = branch.reactance;
            for (std::size_t k = 0; k < kFrequencyBlock; ++k)
                x[k] = r.slope * w[k].radPerS - r.inverseSlope * w[k].inverse;
            if (r.reciprocal)
                for (double& value : x) value = -1 / value;
        } else {
            for (std::size_t k = 0; k < kFrequencyBlock; ++k) x[k] = branchReactanceAt(branch, w[k]);
        }
        if (branch.arm == Arm::Series) {
            for (std::size_t k = 0; k < kFrequencyBlock; ++k) {
                vRe[k] -= x[k] * iIm[k];
                vIm[k] += x[k] * iRe[k];
            }
        } else {
            for (std::size_t k = 0; k < kFrequencyBlock; ++k) {
                iRe[k] -= x[k] * vIm[k];
                iIm[k] += x[k] * vRe[k];
            }
        }
    }
    PhasorBlock d;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k)
        d[k] = {vRe[k] + network.sourceOhm * iRe[k], vIm[k] + network.sourceOhm * iIm[k]};
    return d;
}

// The loss as a power ratio is |phasor|^2 times this.
inline double powerScaleOf(const LadderNetwork& network) { return 1 / (4 * network.sourceOhm * network.loadOhm); }

inline LossBlock lossPowerRatios(const LadderNetwork& network, const AngularFrequency* w) {
    const PhasorBlock d = phasorBlock(network, w);
    const double scale = powerScaleOf(network);
    LossBlock ratio;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) ratio[k] = std::norm(d[k]) * scale;
    return ratio;
}

inline PhasorBlock phasorBlock(const ChainNetwork& network, const AngularFrequency* w) {
    PhasorBlock d;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) d[k] = denominatorOf<Complex>(network, w[k]);
    return d;
}

inline double powerScaleOf(const ChainNetwork&) { return 1; }

// The transmission zeros of a ladder: where an arm's immittance (a series
// arm's impedance, a shunt arm's admittance) has a pole, an arm of one
// piece blocks the signal. An arm of two pieces is given the resonances of
// both; its own poles lie between them, where the phase search finds them
// (band_samples.h).
inline void addResonanceHz(const Reactance& r, std::vector<double>& hz) {
    if (r.slope > 0 && r.inverseSlope > 0) hz.push_back(std::sqrt(r.inverseSlope / r.slope) / (2 * std::numbers::pi));
}

inline void criticalHz(const LadderNetwork& network, std::vector<double>& hz) {
    for (const LadderBranch& branch : network.branches) {
        if (branch.pieces.empty() && branch.reactance.reciprocal) addResonanceHz(branch.reactance, hz);
        for (const Reactance& piece : branch.pieces) addResonanceHz(piece, hz);
    }
}

// A Sallen-Key chain has no finite transmission zeros; its natural
// frequencies are found by the phase of D (band_turns.h).
inline void criticalHz(const ChainNetwork&, std::vector<double>&) {}

inline LossBlock lossPowerRatios(const ChainNetwork& network, const AngularFrequency* w) {
    LossBlock ratio;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) ratio[k] = std::norm(denominatorOf<Complex>(network, w[k]));
    return ratio;
}

}  // namespace varnel::filter
