#pragma once
// Building a schematic piece by piece: parts placed by their first pin and
// direction, wires, ground symbols and labels, with the drawing's extent
// kept as they come.

#include "tools/schematic/schematic.h"

namespace varnel::schematic {

// Grid steps from the first pin of a two-terminal part to its second.
constexpr int kPartLength = 4;

class Drawing {
public:
    explicit Drawing(std::string title);

    // A resistor, capacitor, inductor or source from `at` in `direction`,
    // its first pin on `from` and its second on `to`.
    void addTwoTerminal(SymbolKind kind, std::string designator, double value, std::string unit, GridPoint at,
                        Direction direction, const std::string& from, const std::string& to);
    // An op-amp (or, without `minus`, an amplifier of fixed gain) with its
    // top-left corner at `at`: + at (0, 1), - at (0, 3), the output at (4, 2).
    void addAmplifier(std::string designator, double gain, GridPoint at, const std::string& plus,
                      const std::string& minus, const std::string& output);
    void addGround(GridPoint at);
    // Nothing for a wire of no length.
    void addWire(GridPoint from, GridPoint to, const std::string& net);
    void addLabel(GridPoint at, std::string text);

    Schematic finish(int margin = 2);

private:
    void extend(GridPoint point);
    Schematic drawing_;
};

}  // namespace varnel::schematic
