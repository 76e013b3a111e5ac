#pragma once
// The design as a netlist that ngspice runs as it is: the source, the filter
// with the designators of the result screen and full-precision values, an
// AC sweep over the band edges and the attenuation at each edge, printed by
// an AC analysis at that frequency alone. The op amps are ideal
// voltage-controlled voltage sources of gain A.

#include <sstream>
#include <string>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/design.h"

namespace varnel::tools {

// Points per decade of the sweep, which is there for a plot: the gains at
// the band edges come from analyses at the edges themselves.
constexpr int kSweepPointsPerDecade = 200;

// With the losses of a ladder's elements (lossy_parts.h): a resistor RLn in
// series with every lossy Ln and RCn across every lossy Cn.
std::string spiceNetlist(const filter::Design& design, const std::vector<filter::ElementLoss>& losses = {});

// The sweep and the gain of v(load) at every band edge (att_f1, att_f2, ...).
void writeAnalyses(std::ostringstream& out, const filter::Requirements& requirements, const std::string& load);

}  // namespace varnel::tools
