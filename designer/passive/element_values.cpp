/*
 * Computes the value of one ladder element from the prototype value g[index], the source impedance
 * and the design frequencies. PassiveElementValues first decides from the configuration and index
 * whether the element sits in a series or a shunt arm. Response types 'P' and 'Z' then go to
 * ResonatorElement, which gives an L and a C per arm. Every other type goes to
 * LowOrHighPassElement, which gives a single element scaled at the edge frequency.
 */
#include "designer/passive/element_values.h"

#include <numbers>

namespace varnel {

namespace {

// Angular frequency per unit of frequencyUnit.
Real RadiansPerUnit(const DesignState& state) {
    // Any frequencyUnit other than "kHz" is taken as 1000000 per unit.
    const Real unit = state.frequencyUnit == "kHz" ? 1000.0 : 1000000.0;
    return 2 * unit * std::numbers::pi;
}

// The T ladder starts with a series arm, the Pi ladder with a shunt arm.
bool InSeriesArm(char configuration, int index) {
    const bool odd = index % 2 == 1;
    // With 'T' (or any letter but 'P'), index 1 is a series arm and 2 a shunt arm; with 'P' this
    // is reversed.
    return configuration == 'P' ? !odd : odd;
}

PassiveElement LowOrHighPassElement(const DesignState& state, int index, bool seriesArm) {
    const Real rin = state.passive.sourceImpedance;
    const Real omegaC = RadiansPerUnit(state) * state.edgeFrequency;
    const Real inductanceScale = rin / omegaC;
    const Real capacitanceScale = (1 / rin) / omegaC;
    const Real g = state.g[index];

    PassiveElement element;
    element.inSeriesArm = seriesArm;
    // Low-pass: series inductors and shunt capacitors; the high-pass
    // transformation swaps the kinds and inverts the prototype value.
    const bool lowPass = state.responseType == 'D';
    // Low-pass series arms and high-pass shunt arms get inductors. For example, with Rin 50, an
    // edge at 1 kHz and g 1, L = 50 / 6283.2 ≈ 7.96 mH.
    const bool inductor = lowPass == seriesArm;
    element.letter = inductor ? 'L' : 'C';
    const Real scale = inductor ? inductanceScale : capacitanceScale;
    element.value = lowPass ? g * scale : scale / g;
    return element;
}

PassiveElement ResonatorElement(const DesignState& state, int index, bool seriesArm) {
    const Real w = RadiansPerUnit(state);
    // centreFrequencySquared is in the square of frequencyUnit, so w squared turns it into
    // rad²/s².
    const Real omega0Squared = state.centreFrequencySquared * w * w;
    const Real omegaB = w * state.bandwidth;
    const Real rin = state.passive.sourceImpedance;
    const Real g = state.g[index];

    PassiveElement element;
    element.isResonator = true;
    element.inSeriesArm = seriesArm;
    // In each branch L times C equals 1 / omega0Squared, so every arm resonates at the centre
    // frequency. g and the bandwidth only set the split between L and C.
    if (state.responseType == 'P') {
        if (seriesArm) {
            element.inductance = g * rin / omegaB;
            element.capacitance = omegaB / (g * rin * omega0Squared);
        } else {
            element.inductance = rin * omegaB / (g * omega0Squared);
            element.capacitance = g / (rin * omegaB);
        }
    } else if (seriesArm) {
        element.inductance = g * rin * omegaB / omega0Squared;
        element.capacitance = 1 / (g * rin * omegaB);
    } else {
        element.inductance = rin / (omegaB * g);
        element.capacitance = g * omegaB / (rin * omega0Squared);
    }
    return element;
}

}  // namespace

PassiveElement PassiveElementValues(const DesignState& state, int index) {
    const bool seriesArm = InSeriesArm(state.passive.configuration, index);
    if (state.responseType == 'P' || state.responseType == 'Z') {
        return ResonatorElement(state, index, seriesArm);
    }
    return LowOrHighPassElement(state, index, seriesArm);
}

}  // namespace varnel
