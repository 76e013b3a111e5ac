#pragma once
// The two result screens that end a design: the schematic with its element
// labels, the element values and the band edges on the graphics screen.

#include "designer/flow/design_state.h"

namespace varnel {

// The LC ladder of a passive design.
void ShowPassiveResult(Pc& pc, DesignState& state, const filter::Ladder& ladder);

// The chain of Sallen-Key sections of a solved active design.
void ShowActiveResult(Pc& pc, DesignState& state, const filter::SallenKeyChain& chain);

}  // namespace varnel
