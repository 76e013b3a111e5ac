#pragma once
// Element values g[1..n] of the normalised low-pass ladder prototype (source
// resistance 1, pass-band edge 1 rad/s).

#include "designer/flow/design_state.h"

namespace varnel {

// The load termination g[n+1] must still fit into g.
constexpr int kLargestPrototypeOrder = kArraySize - 2;

// Reads order and passAttenuation as the pass-band power ratio; fills g[1..n]
// and the load termination g[n+1]. Orders outside 1..kLargestPrototypeOrder
// have no prototype and leave g as it was.
void ChebyshevPrototype(DesignState& state);

// Reads order; fills g[1..n] for an attenuation of 3 dB at the edge. g[n+1]
// is left as it was, and so is all of g for an order outside
// 1..kLargestPrototypeOrder.
void ButterworthPrototype(DesignState& state);

}  // namespace varnel
