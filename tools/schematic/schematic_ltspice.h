#pragma once
// The schematic as an LTspice schematic (.asc): LTspice's own symbols (res,
// cap, ind, voltage, and opamp with its opamp.sub model), each with the parts
// list's designator and value, placed as the layout places the part and
// joined by the layout's wires; every node carries a flag with the
// netlist's node name ("0" for ground). The source has the netlist's AC
// amplitude and the netlist's .ac sweep is a directive, so the design
// simulates as it opens.

#include <string>

#include "tools/schematic/schematic.h"
#include "tools/schematic/stimulus.h"

namespace varnel::schematic {

std::string ltspiceOf(const Schematic& schematic, const Stimulus& stimulus);

}  // namespace varnel::schematic
