#pragma once
// Evaluation of the networks at one frequency. Both walk from the output to
// the input with the Kirchhoff equations of each node (the node voltages and
// branch currents of a ladder or a Sallen-Key section), so that the transfer
// function H = K / D needs no matrix: D is the input voltage that gives the
// chosen output. The phasor type is std::complex for the magnitude, or a
// phasor carrying its derivative by omega for the group delay.
#include <complex>

#include "filter/analysis/network.h"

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

template <class Phasor>
Phasor phasorOf(const Immittance& immittance, const AngularFrequency& w);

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
        const Phasor arm = phasorOf<Phasor>(Immittance{0, branch.reactance}, w);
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

// |D / K|^2, the loss as a power ratio. The ladder's arms are pure
// reactances, so its walk needs only real arithmetic: v += j x i, i += j y v.
inline double lossPowerRatio(const LadderNetwork& network, const AngularFrequency& w) {
    double vRe = network.loadOhm, vIm = 0, iRe = 1, iIm = 0;
    for (const LadderBranch& branch : network.branches) {
        const double x = reactanceAt(branch.reactance, w);
        if (branch.arm == Arm::Series) {
            vRe -= x * iIm;
            vIm += x * iRe;
        } else {
            iRe -= x * vIm;
            iIm += x * vRe;
        }
    }
    const double dRe = vRe + network.sourceOhm * iRe;
    const double dIm = vIm + network.sourceOhm * iIm;
    return (dRe * dRe + dIm * dIm) / (4 * network.sourceOhm * network.loadOhm);
}

inline double lossPowerRatio(const ChainNetwork& network, const AngularFrequency& w) {
    return std::norm(denominatorOf<Complex>(network, w));
}

}  // namespace varnel::filter
