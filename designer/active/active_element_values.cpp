/*
 * Turns the solved normalised unknowns x_i into real element values. Each index i gets one element
 * of its section's common value and one element scaled from x_i, of the other kind.
 * ActiveElementsRealisable evaluates every index from 1 to order and rejects any value that is not
 * finite or not positive.
 */
#include "designer/active/active_element_values.h"

#include <cmath>
#include <numbers>

namespace varnel {

namespace {

// Common value of the section that holds element i: sections of two
// elements from the output, the third-order section of an odd order keeping
// the value of its pair.
Real CommonValue(const DesignState& state, int index) {
    const ActiveDesignState& active = state.active;
    const Real v = active.equalValue;
    const int n = state.order;
    switch (index) {
        case 3:
            // In order 3, index 3 belongs to the single third-order section and keeps v. From
            // order 4 on, index 3 starts section 2.
            return n > 3 ? v * active.valueRatio[2] : v;
        case 4:
            return v * active.valueRatio[2];
        case 5:
            // In order 5, index 5 is the third element of section 2 and keeps valueRatio[2]. In
            // order 6 it starts section 3.
            return n == 6 ? v * active.valueRatio[3] : v * active.valueRatio[2];
        case 6:
            return v * active.valueRatio[3];
        default:
            return v;
    }
}

}  // namespace

ActiveElementPair ActiveElementValues(const DesignState& state, int index) {
    const ActiveDesignState& active = state.active;
    const Real unit = state.frequencyUnit == "kHz" ? 1000.0 : 1.0;
    const Real omega = 2 * unit * std::numbers::pi * state.edgeFrequency;
    // scale is 1 / (v * omega). For example, v = 1e-8 F at a 1 kHz edge gives omega ≈ 6283 and
    // scale ≈ 15915, so x = 1 yields about 15.9 kOhm.
    const Real scale = (1 / active.equalValue) / omega;
    const Real x = state.solver.normalizedValue[index];

    ActiveElementPair pair;
    pair.equal.letter = active.equalValueKind;
    pair.equal.value = CommonValue(state, index);
    pair.solved.letter = active.equalValueKind == 'R' ? 'C' : 'R';
    // A high-pass uses p = wref / s, so the normalised value enters as its reciprocal.
    pair.solved.value = state.responseType == 'H' ? scale / x : scale * x;
    return pair;
}

bool ActiveElementsRealisable(const DesignState& state) {
    auto realisable = [](Real value) { return std::isfinite(value) && value > 0; };
    for (int index = 1; index <= state.order; ++index) {
        const ActiveElementPair pair = ActiveElementValues(state, index);
        if (!realisable(pair.solved.value) || !realisable(pair.equal.value)) return false;
    }
    return true;
}

}  // namespace varnel
