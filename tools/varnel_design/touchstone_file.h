#pragma once
// The ladder's S-parameters as a Touchstone file of version 1 (.s2p):
// frequency in Hz, each parameter as its real and imaginary part, in the
// order S11, S21, S12, S22, over the plot's frequencies.

#include <optional>
#include <string>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/design.h"

namespace varnel::tools {

// Both ports referenced to `referenceOhm` or else Rin: version 1 states one
// reference on its option line, which readers apply to every port. Where
// Rout differs, a comment line says so.
std::string touchstoneText(const filter::Design& design, const filter::LossyLadder& ladder,
                           std::optional<double> referenceOhm);

}  // namespace varnel::tools
