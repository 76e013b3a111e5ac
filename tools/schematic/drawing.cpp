/*
 * Collects parts, wires, grounds and labels into a Schematic in grid units. As each item arrives,
 * extend raises width and height to the largest coordinate it reaches, including room for its
 * text. finish adds the margin and moves the Schematic out, so it must be called last and only
 * once.
 */
#include "tools/schematic/drawing.h"

#include <algorithm>

namespace varnel::schematic {

Drawing::Drawing(std::string title) { drawing_.title = std::move(title); }

// Only ever grows; width and height are coordinates, not counts, until finish adds the margin.
void Drawing::extend(GridPoint point) {
    drawing_.width = std::max(drawing_.width, point.x);
    drawing_.height = std::max(drawing_.height, point.y);
}

void Drawing::addTwoTerminal(SymbolKind kind, std::string designator, double value, std::string unit, GridPoint at,
                             Direction direction, const std::string& from, const std::string& to) {
    // The second pin lies kPartLength (4) steps on: a part at (2, 3) going Down ends at (2, 7),
    // and the extent then reaches (10, 8).
    const GridPoint end = direction == Direction::Right ? GridPoint{at.x + kPartLength, at.y}
                                                        : GridPoint{at.x, at.y + kPartLength};
    // Room for the designator and value beside the part.
    extend({end.x + (direction == Direction::Down ? 8 : 0), end.y + 1});
    drawing_.parts.push_back(
        {kind, std::move(designator), value, std::move(unit), at, direction, {{"1", at, from}, {"2", end, to}}});
}

void Drawing::addAmplifier(std::string designator, double gain, GridPoint at, const std::string& plus,
                           const std::string& minus, const std::string& output) {
    // Without a minus net the part is a Buffer and gets no "-" pin, only "+" and "out".
    Part part{minus.empty() ? SymbolKind::Buffer : SymbolKind::OpAmp, std::move(designator), gain, "", at,
              Direction::Right, {}};
    part.pins.push_back({"+", {at.x, at.y + 1}, plus});
    if (!minus.empty()) part.pins.push_back({"-", {at.x, at.y + 3}, minus});
    part.pins.push_back({"out", {at.x + 4, at.y + 2}, output});
    extend({at.x + 4, at.y + 4});
    drawing_.parts.push_back(std::move(part));
}

void Drawing::addGround(GridPoint at) {
    extend({at.x + 1, at.y + 2});
    drawing_.parts.push_back({SymbolKind::Ground, "", 0, "", at, Direction::Down, {{"1", at, "0"}}});
}

void Drawing::addWire(GridPoint from, GridPoint to, const std::string& net) {
    if (from == to) return;
    extend(from);
    extend(to);
    drawing_.wires.push_back({from, to, net});
}

void Drawing::addLabel(GridPoint at, std::string text) {
    // A label's width is taken as half its character count in grid steps, so a ten-letter label
    // extends five steps to the right.
    extend({at.x + static_cast<int>(text.size() / 2), at.y});
    drawing_.labels.push_back({at, std::move(text)});
}

Schematic Drawing::finish(int margin) {
    drawing_.width += margin;
    drawing_.height += margin;
    return std::move(drawing_);
}

}  // namespace varnel::schematic
