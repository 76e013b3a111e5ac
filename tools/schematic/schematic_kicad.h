#pragma once
// The schematic as a KiCad 6 schematic file (.kicad_sch, s-expressions):
// the standard library's symbols (Device:R, Device:C, Device:L,
// Simulation_SPICE:VSIN for the source, Amplifier_Operational:MCP6001-OT
// for an op-amp, power:GND), each with the parts list's designator and
// value, placed where the layout puts the part and joined by the layout's
// wires; every net but ground carries a label with the netlist's node name.
// The symbols' drawings are copied into the file (lib_symbols), as KiCad
// requires, so it opens without the libraries installed.

#include <string>

#include "tools/schematic/schematic.h"
#include "tools/schematic/stimulus.h"

namespace varnel::schematic {

std::string kicadOf(const Schematic& schematic, const Stimulus& stimulus);

}  // namespace varnel::schematic
