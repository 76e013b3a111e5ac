// Op-amp sections drawn by their nodes: every net but ground is a vertical
// bus in a column of its own (the section's input on the left, its output on
// the right, the next section starting from it), and every part and op-amp
// takes a row of its own, wired across to the buses of its nets. Wires then
// meet only where a row reaches a bus; where a row crosses another bus it
// passes over it. Parts to ground end in a ground symbol.

#include <algorithm>
#include <map>

#include "tools/schematic/drawing.h"
#include "tools/schematic/layouts.h"

namespace varnel::schematic {
namespace {

constexpr int kColumnGap = 10;
constexpr int kSourceX = 2;
constexpr int kSourceY = 7;
constexpr int kFirstRow = 10;

class SectionDrawing {
public:
    explicit SectionDrawing(std::string title) : drawing_(std::move(title)) {}

    int column(const std::string& net) {
        const auto found = columns_.find(net);
        if (found != columns_.end()) return found->second;
        const int x = kSourceX + 6 + kColumnGap * static_cast<int>(columns_.size());
        columns_.emplace(net, x);
        return x;
    }

    void source(const std::string& input) {
        drawing_.addTwoTerminal(SymbolKind::Source, "Vsource", 0, "", {kSourceX, kSourceY}, Direction::Down, input,
                                "0");
        drawing_.addGround({kSourceX, kSourceY + kPartLength});
        reach(input, kSourceX, kSourceY);
    }

    void section(const SectionCircuit& circuit) {
        const int first = column(circuit.input);
        // The section's own nodes in the order the parts reach them, its output last.
        const auto inside = [&](const std::string& net) {
            if (!net.empty() && net != "0" && net != circuit.output) column(net);
        };
        for (const Branch& branch : circuit.branches) {
            inside(branch.from);
            inside(branch.to);
        }
        for (const Amplifier& amp : circuit.amplifiers)
            for (const std::string* net : {&amp.plus, &amp.minus, &amp.output}) inside(*net);
        column(circuit.output);
        drawing_.addLabel({first + 1, 2}, circuit.heading);
        int y = kFirstRow;
        for (const Branch& branch : circuit.branches) {
            row(branch, y);
            y += 4;
        }
        for (const Amplifier& amp : circuit.amplifiers) {
            amplifier(amp, y);
            y += 9;
        }
    }

    Schematic finish() {
        for (auto& [net, ys] : reached_) {
            std::sort(ys.begin(), ys.end());
            ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
            const int x = columns_.at(net);
            for (std::size_t k = 1; k < ys.size(); ++k) drawing_.addWire({x, ys[k - 1]}, {x, ys[k]}, net);
            drawing_.addLabel({x + 1, ys.front() - 1}, net);
        }
        return drawing_.finish();
    }

private:
    // A wire along row y from x to the bus of `net`.
    void reach(const std::string& net, int x, int y) {
        const int bus = column(net);
        drawing_.addWire({x, y}, {bus, y}, net);
        reached_[net].push_back(y);
    }

    void row(const Branch& branch, int y) {
        if (branch.from == "0" || branch.to == "0") {
            const std::string& net = branch.from == "0" ? branch.to : branch.from;
            const int x = column(net);
            drawing_.addTwoTerminal(branch.kind, branch.designator, branch.value, branch.unit, {x + 2, y},
                                    Direction::Right, net, "0");
            reach(net, x + 2, y);
            drawing_.addGround({x + 2 + kPartLength, y});
            return;
        }
        const bool fromLeft = column(branch.from) <= column(branch.to);
        const std::string& left = fromLeft ? branch.from : branch.to;
        const std::string& right = fromLeft ? branch.to : branch.from;
        const int start = (column(left) + column(right)) / 2 - kPartLength / 2;
        drawing_.addTwoTerminal(branch.kind, branch.designator, branch.value, branch.unit, {start, y},
                                Direction::Right, left, right);
        reach(left, start, y);
        reach(right, start + kPartLength, y);
    }

    // An input pin at (x, y): straight to a bus on the left; to ground by a
    // symbol beside it; otherwise down to a lane of its own below the op-amp
    // and along it to the bus.
    void input(const std::string& net, int x, int y, int stub, int lane) {
        if (net == "0") {
            drawing_.addWire({x, y}, {x - 1, y}, net);
            drawing_.addGround({x - 1, y});
        } else if (column(net) < x - 1) {
            reach(net, x, y);
        } else {
            drawing_.addWire({x, y}, {x - stub, y}, net);
            drawing_.addWire({x - stub, y}, {x - stub, lane}, net);
            reach(net, x - stub, lane);
        }
    }

    void amplifier(const Amplifier& amp, int y) {
        const int output = column(amp.output);
        const GridPoint corner{output - 6, y};
        drawing_.addAmplifier(amp.designator, amp.gain, corner, amp.plus, amp.minus, amp.output);
        input(amp.plus, corner.x, y + 1, 2, y + 7);
        if (!amp.minus.empty()) input(amp.minus, corner.x, y + 3, 1, y + 6);
        reach(amp.output, corner.x + 4, y + 2);
    }

    Drawing drawing_;
    std::map<std::string, int> columns_;
    std::map<std::string, std::vector<int>> reached_;
};

}  // namespace

Schematic layoutSections(const std::vector<SectionCircuit>& sections, std::string title) {
    SectionDrawing drawing(std::move(title));
    if (!sections.empty()) drawing.source(sections.front().input);
    for (const SectionCircuit& section : sections) drawing.section(section);
    return drawing.finish();
}

}  // namespace varnel::schematic
