#pragma once
// The ladder's S-parameters as a Touchstone file of version 1 (.s2p):
// frequency in Hz, each parameter as its real and imaginary part, in the
// order S11, S21, S12, S22, over the plot's frequencies.

#include <optional>
#include <string>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/design.h"

namespace varnel::tools {

// Port 1 referenced to `referenceOhm` or Rin, port 2 to `referenceOhm` or
// Rout. Version 1 states one reference on its option line: where Rin and
// Rout differ it names Rin, and a comment line gives port 2's.
std::string touchstoneText(const filter::Design& design, const filter::LossyLadder& ladder,
                           std::optional<double> referenceOhm);

}  // namespace varnel::tools
