#pragma once
// Inductances and capacitances of the doubly terminated LC ladder, denormalised
// from the prototype values with the source impedance and the band edges.

#include "designer/flow/design_state.h"

namespace varnel {

struct PassiveElement {
    // Low-pass and high-pass: one element, letter 'L' (henry) or 'C' (farad).
    char letter = 'L';
    Real value = 0;
    // Band-pass and band-reject: a resonator, both values set and
    // isResonator true; letter and value are then not used.
    bool isResonator = false;
    Real inductance = 0;   // henry
    Real capacitance = 0;  // farad
    // In the signal path (series arm) rather than from it to ground.
    bool inSeriesArm = false;
};

// Element i (1..n) from the state that the order estimation and the passive
// dialog left: responseType, frequencyUnit ("kHz", anything else MHz),
// edgeFrequency, centreFrequencySquared, bandwidth, sourceImpedance,
// configuration and g (Butterworth values as adapted).
PassiveElement PassiveElementValues(const DesignState& state, int index);

}  // namespace varnel
