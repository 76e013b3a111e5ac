#pragma once
// Resistances and capacitances of the solved Sallen-Key chain.

#include "designer/flow/design_state.h"

namespace varnel {

struct ActiveElement {
    char letter = 'R';  // 'R' (ohm) or 'C' (farad)
    Real value = 0;
};

// Index i of the chain has one element computed from x_i and one of the
// common value of its section.
struct ActiveElementPair {
    ActiveElement solved;
    ActiveElement equal;
};

// Element pair i (1..n) from order, responseType, edgeFrequency,
// frequencyUnit ("kHz", anything else Hz), equalValueKind, equalValue,
// valueRatio and normalizedValue.
ActiveElementPair ActiveElementValues(const DesignState& state, int index);

// Whether every element of the chain has a finite, positive value. Extreme
// common values (1e-300 nF) can solve the normalised equations and still
// overflow when scaled; such a design has no buildable solution.
bool ActiveElementsRealisable(const DesignState& state);

}  // namespace varnel
