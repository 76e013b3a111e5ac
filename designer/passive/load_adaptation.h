#pragma once
// Terminations of the doubly terminated LC ladder and the adaptation of the
// Butterworth prototype to the entered pass-band attenuation.

#include "designer/flow/design_state.h"

namespace varnel {

// Reads order, approximation, passAttenuation (power ratio), g and the
// passive sourceImpedance and configuration; writes loadImpedance and, for
// Butterworth, scales g[1..n] in place so that the attenuation at the edge is
// the entered one instead of 3 dB.
void DeriveLoadAndAdapt(DesignState& state);

// Whether the dialog reports the transformed output impedance: for every
// Chebyshev design and for Butterworth designs of even order.
bool ReportsOutputImpedance(const DesignState& state);

}  // namespace varnel
