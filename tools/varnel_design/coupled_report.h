#pragma once
// The report's lines of a coupled-resonator design: what it was built from
// (coupling coefficients, external Q, the resonators' inductance) and how
// its correction went, with by how much it misses the scheme where it does.

#include <string>

#include "varnel/filter/design.h"

namespace varnel::tools {

// Empty unless the design is of coupled resonators.
std::string coupledResonatorReport(const filter::Design& design);

// "coupled resonators (top-C)" or "(top-L)".
std::string couplingWords(filter::Coupling coupling);

}  // namespace varnel::tools
