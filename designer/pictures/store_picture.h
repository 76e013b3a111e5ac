#pragma once
// The store dialog: list the stored pictures, ask for a name and write the
// saved result picture into a picture file.

#include "designer/flow/design_state.h"

namespace varnel {

void storePicture(Pc& pc, DesignState& state);

}  // namespace varnel
