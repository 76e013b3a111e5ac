// A ladder drawn as it is built: the source and Rin on the left, the series
// arms along the top rail, the shunt arms hanging from its nodes to ground,
// and the load. Every arm is a two-terminal network of series and parallel
// pieces (a resonator, two resonators joined), laid out recursively: pieces
// in series follow each other along the arm, pieces in parallel stack
// beside each other between two bus bars.

#include <algorithm>
#include <numeric>

#include "record/element_list.h"
#include "tools/schematic/drawing.h"
#include "tools/schematic/layouts.h"

namespace varnel::schematic {
namespace {

using record::NamedElement;

constexpr int kRail = 5;  // the y of the top rail: room for labels above

struct Block {
    enum class Kind { Element, Series, Parallel } kind = Kind::Element;
    NamedElement element;
    std::vector<Block> children;
    std::vector<std::string> junctions;  // Series: the nets between the children
};

// Grid steps along the arm, and across it (labels beside a part need more
// room beside a vertical part than above a horizontal one).
int lengthOf(const Block& block) {
    switch (block.kind) {
        case Block::Kind::Element: return kPartLength;
        case Block::Kind::Series:
            return std::accumulate(block.children.begin(), block.children.end(),
                                   static_cast<int>(block.children.size()) - 1,
                                   [](int sum, const Block& child) { return sum + lengthOf(child); });
        default: {
            int longest = 0;
            for (const Block& child : block.children) longest = std::max(longest, lengthOf(child));
            return longest + 2;
        }
    }
}

int breadthOf(const Block& block, Direction direction) {
    if (block.kind == Block::Kind::Element) return direction == Direction::Right ? 4 : 9;
    int breadth = 0;
    for (const Block& child : block.children)
        breadth = block.kind == Block::Kind::Series ? std::max(breadth, breadthOf(child, direction))
                                                    : breadth + breadthOf(child, direction);
    return breadth;
}

GridPoint along(GridPoint origin, Direction direction, int u, int v) {
    return direction == Direction::Right ? GridPoint{origin.x + u, origin.y + v} : GridPoint{origin.x + v, origin.y + u};
}

SymbolKind symbolOf(record::ElementKind kind) {
    switch (kind) {
        case record::ElementKind::Inductor: return SymbolKind::Inductor;
        case record::ElementKind::Capacitor: return SymbolKind::Capacitor;
        default: return SymbolKind::Resistor;
    }
}

void place(Drawing& drawing, const Block& block, GridPoint origin, Direction direction, const std::string& from,
           const std::string& to) {
    if (block.kind == Block::Kind::Element) {
        const NamedElement& e = block.element;
        drawing.addTwoTerminal(symbolOf(e.kind), e.designator(), e.value, record::baseUnitOf(e.kind), origin,
                               direction, from, to);
        return;
    }
    if (block.kind == Block::Kind::Series) {
        int u = 0;
        for (std::size_t k = 0; k < block.children.size(); ++k) {
            const bool last = k + 1 == block.children.size();
            const std::string& start = k == 0 ? from : block.junctions[k - 1];
            const std::string& end = last ? to : block.junctions[k];
            place(drawing, block.children[k], along(origin, direction, u, 0), direction, start, end);
            u += lengthOf(block.children[k]);
            if (!last) drawing.addWire(along(origin, direction, u, 0), along(origin, direction, u + 1, 0), end);
            u += 1;
        }
        return;
    }
    const int length = lengthOf(block);
    int v = 0;
    for (std::size_t k = 0; k < block.children.size(); ++k) {
        const Block& child = block.children[k];
        if (k > 0) {
            const int previous = v - breadthOf(block.children[k - 1], direction);
            drawing.addWire(along(origin, direction, 0, previous), along(origin, direction, 0, v), from);
            drawing.addWire(along(origin, direction, length, previous), along(origin, direction, length, v), to);
        }
        drawing.addWire(along(origin, direction, 0, v), along(origin, direction, 1, v), from);
        place(drawing, child, along(origin, direction, 1, v), direction, from, to);
        drawing.addWire(along(origin, direction, 1 + lengthOf(child), v), along(origin, direction, length, v), to);
        v += breadthOf(child, direction);
    }
}

std::string named(char letter, const std::string& rest) {
    std::string name(1, letter);
    name += rest;
    return name;
}

Block elementBlock(const NamedElement& element) { return {Block::Kind::Element, element, {}, {}}; }

// One resonator or single part; `middle` names the node inside a series
// resonator as the netlist does.
Block pieceBlock(const std::vector<NamedElement>& parts, const std::string& middle) {
    if (parts.size() == 1) return elementBlock(parts.front());
    Block block{parts.front().resonator == record::Resonator::Series ? Block::Kind::Series : Block::Kind::Parallel,
                {}, {}, {}};
    for (const NamedElement& part : parts) block.children.push_back(elementBlock(part));
    if (block.kind == Block::Kind::Series) block.junctions = {middle};
    return block;
}

Block armBlock(const std::vector<NamedElement>& arm) {
    const std::string index = std::to_string(arm.front().index);
    if (arm.front().joining == filter::Joining::Single) return pieceBlock(arm, named('m', index));
    Block block{arm.front().joining == filter::Joining::Series ? Block::Kind::Series : Block::Kind::Parallel,
                {}, {}, {}};
    for (char piece = 'a'; piece <= 'b'; ++piece) {
        std::vector<NamedElement> parts;
        for (const NamedElement& element : arm)
            if (element.piece == piece) parts.push_back(element);
        block.children.push_back(pieceBlock(parts, named('m', index + piece)));
    }
    if (block.kind == Block::Kind::Series) block.junctions = {named('j', index)};
    return block;
}

void placeShunt(Drawing& drawing, const Block& block, int& x, const std::string& node) {
    // A drop from the rail keeps the bus of parallel pieces off the rail.
    constexpr int drop = 2;
    drawing.addWire({x, kRail}, {x, kRail + drop}, node);
    place(drawing, block, {x, kRail + drop}, Direction::Down, node, "0");
    const int length = lengthOf(block);
    // Parallel pieces end on a bus across their breadth; one ground serves it.
    drawing.addGround({x, kRail + drop + length});
    const int breadth = breadthOf(block, Direction::Down);
    drawing.addWire({x, kRail}, {x + breadth, kRail}, node);
    x += breadth;
}

}  // namespace

Schematic layoutLadder(const filter::Ladder& ladder, std::string title) {
    Drawing drawing(std::move(title));
    drawing.addTwoTerminal(SymbolKind::Source, "Vsource", 0, "", {2, kRail}, Direction::Down, "src", "0");
    drawing.addGround({2, kRail + kPartLength});
    drawing.addTwoTerminal(SymbolKind::Resistor, "Rin", ladder.sourceOhm, "ohm", {2, kRail}, Direction::Right, "src",
                           "in");
    int x = 2 + kPartLength;
    std::vector<std::vector<NamedElement>> arms;
    for (const NamedElement& element : record::namedElements(ladder)) {
        if (arms.empty() || arms.back().front().index != element.index) arms.emplace_back();
        arms.back().push_back(element);
    }
    const auto seriesArms = std::count_if(arms.begin(), arms.end(), [](const std::vector<NamedElement>& arm) {
        return arm.front().placement == record::Placement::SeriesArm;
    });
    std::string at = "in";
    long seriesSeen = 0;
    drawing.addLabel({x, kRail - 3}, "in");
    for (const auto& arm : arms) {
        const Block block = armBlock(arm);
        if (arm.front().placement == record::Placement::SeriesArm) {
            const std::string next = ++seriesSeen == seriesArms ? "out" : named('n', std::to_string(arm.front().index));
            drawing.addWire({x, kRail}, {x + 1, kRail}, at);
            place(drawing, block, {x + 1, kRail}, Direction::Right, at, next);
            x += 1 + lengthOf(block);
            drawing.addWire({x, kRail}, {x + 1, kRail}, next);
            x += 1;
            at = next;
        } else {
            placeShunt(drawing, block, x, at);
        }
    }
    drawing.addLabel({x, kRail - 3}, at);
    drawing.addTwoTerminal(SymbolKind::Resistor, "Rout", ladder.loadOhm, "ohm", {x, kRail}, Direction::Down, at, "0");
    drawing.addGround({x, kRail + kPartLength});
    return drawing.finish();
}

}  // namespace varnel::schematic
