#pragma once
// The design as a netlist that ngspice runs as it is: the source, the filter
// with the designators of the result screen and full-precision values, an
// AC sweep over the band edges and a measurement of the attenuation at each
// edge. The op amps are ideal voltage-controlled voltage sources of gain A.

#include <string>

#include "filter/analysis/lossy_parts.h"
#include "filter/design.h"

namespace varnel::tools {

// Points per decade of the sweep: the measurements interpolate between
// points, and this many keep that error far below 0.001 dB.
constexpr int kSweepPointsPerDecade = 10000;

// With the losses of a ladder's elements (lossy_parts.h): a resistor RLn in
// series with every lossy Ln and RCn across every lossy Cn.
std::string spiceNetlist(const filter::Design& design, const std::vector<filter::ElementLoss>& losses = {});

}  // namespace varnel::tools
