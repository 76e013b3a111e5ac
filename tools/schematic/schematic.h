#pragma once
// A filter's circuit as a drawing: every part with its reference designator,
// its value, its pins on a grid and the net each pin is on, and the wires
// that join them. Plain data, for the SVG here and for exports to other
// schematic formats. Nets carry the node names of the SPICE netlist ("in",
// "n3", "s2_4", "0" for ground), so a drawing can be set beside its netlist.

#include <optional>
#include <string>
#include <vector>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/design.h"

namespace varnel::schematic {

// One step of the grid; the SVG draws it as kGridPixels.
struct GridPoint {
    int x = 0;
    int y = 0;
    bool operator==(const GridPoint&) const = default;
    auto operator<=>(const GridPoint&) const = default;
};

enum class SymbolKind { Resistor, Capacitor, Inductor, OpAmp, Buffer, Source, Ground };

// Which way a two-terminal part runs from its first pin to its second.
enum class Direction { Right, Down };

struct Pin {
    std::string name;  // "1", "2"; an op-amp's "+", "-", "out"
    GridPoint at;
    std::string net;
};

struct Part {
    SymbolKind kind = SymbolKind::Resistor;
    std::string designator;  // as in the parts list: "L3", "C2b", "R1.3", "RF1"; op-amps "U2", "U1A"
    double value = 0;        // ohm, farad or henry; an amplifier's gain; 0 for a source
    std::string unit;        // "ohm", "F", "H" as in the parts list; empty for op-amps and sources
    GridPoint at;            // the first pin; an op-amp's top-left corner
    Direction direction = Direction::Right;
    std::vector<Pin> pins;
};

struct Wire {
    GridPoint from;
    GridPoint to;  // a wire is horizontal or vertical
    std::string net;
};

// A name written on the drawing: a section's heading, a node name.
struct Label {
    GridPoint at;
    std::string text;
};

struct Schematic {
    std::string title;
    std::vector<Part> parts;  // the ground symbols are parts of kind Ground with no designator
    std::vector<Wire> wires;  // wires meet only at their ends, never in the middle of one another
    std::vector<Label> labels;
    int width = 0;  // in grid steps
    int height = 0;
};

// A passive ladder or designer's Sallen-Key chain, with its source.
Schematic layoutDesign(const filter::Design& design);
// An active cascade of op-amp sections, with its source.
Schematic layoutCascade(const filter::ActiveCascade& cascade);

}  // namespace varnel::schematic
