#pragma once
// The circuits of a design reduced to what their response needs: every arm or
// part as an impedance or admittance in s = j omega, in the order in which
// the analysis walks from the output back to the input. Built from the
// element values alone, so that exact, rounded and perturbed values are
// analysed alike.
#include <array>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::filter {

// The angular frequency omega = 2 pi f with its inverse, computed once per
// frequency and shared by every element.
struct AngularFrequency {
    double radPerS = 0;
    double inverse = 0;  // 1 / omega
};

AngularFrequency angularFrequency(double frequencyHz);

// j x(omega) with x = slope omega - inverseSlope / omega, or its reciprocal
// 1 / (j x) = j (-1 / x): inductors, capacitors and LC resonators as
// impedance or admittance are all of this form.
struct Reactance {
    double slope = 0;         // L of an impedance, C of an admittance
    double inverseSlope = 0;  // 1/C of an impedance, 1/L of an admittance
    bool reciprocal = false;
};

// The doubly terminated ladder, arms from the load to the source: a series
// arm as its impedance, a shunt arm as its admittance. An arm of several
// pieces (joining Series or Parallel) keeps every piece as its impedance in
// `pieces` and is combined at each frequency; `reactance` is then unused.
struct LadderBranch {
    Arm arm = Arm::Series;
    Reactance reactance;
    Joining joining = Joining::Single;
    std::vector<Reactance> pieces;
};

struct LadderNetwork {
    double sourceOhm = 0;
    double loadOhm = 0;
    std::vector<LadderBranch> branches;
};

// Fills `network` from `ladder`; reuses its storage when the size fits.
void fillNetwork(const Ladder& ladder, LadderNetwork& network);
LadderNetwork networkOf(const Ladder& ladder);

// A resistor (real part) or a capacitor (reactive part) as impedance or
// admittance.
struct Immittance {
    double real = 0;
    Reactance reactance;
};

// One RC step of a Sallen-Key section seen from the amplifier input back to
// the section input: a part to ground (or, for the middle node, to the
// amplifier output) and the series part in front of it.
struct ChainStep {
    Immittance shuntAdmittance;
    Immittance seriesImpedance;
    bool shuntToOutput = false;
};

// A section of two steps (second order) or three (with the RC input step in
// front); every amplifier of the chain has the gain A.
struct ChainSectionNetwork {
    int stepCount = 0;
    std::array<ChainStep, 3> steps{};
};

struct ChainNetwork {
    double gain = 1;
    std::vector<ChainSectionNetwork> sections;
};

void fillNetwork(const SallenKeyChain& chain, ChainNetwork& network);
ChainNetwork networkOf(const SallenKeyChain& chain);

}  // namespace varnel::filter
