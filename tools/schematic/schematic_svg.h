#pragma once
// The schematic as an SVG picture: the symbols, every part's designator and
// value, the wires with a dot where three or more meet, the node names. Each
// part's group carries its designator, its exact value, its unit and its
// pins' positions (data-designator, data-value, data-unit, data-pins), and
// each wire is one <line class="wire">, so that a program can read the
// circuit back from the picture.

#include <string>

#include "tools/schematic/schematic.h"

namespace varnel::schematic {

constexpr int kGridPixels = 12;

std::string svgOf(const Schematic& schematic);

}  // namespace varnel::schematic
