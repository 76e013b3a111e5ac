#include "tools/schematic/schematic_ltspice.h"

#include <charconv>
#include <set>
#include <sstream>

namespace varnel::schematic {
namespace {

// One step of the layout is two steps of LTspice's grid of 16.
constexpr int kStep = 32;
constexpr int kOrigin = 32;

struct Point {
    int x = 0;
    int y = 0;
};

Point onSheet(GridPoint p) { return {kOrigin + kStep * p.x, kOrigin + kStep * p.y}; }

// A symbol of LTspice's library and where its two pins sit when it is not
// turned.
struct TwoTerminalSymbol {
    const char* name;
    Point first;
    Point second;
};

TwoTerminalSymbol symbolOf(SymbolKind kind) {
    switch (kind) {
        case SymbolKind::Capacitor: return {"cap", {16, 0}, {16, 64}};
        case SymbolKind::Inductor: return {"ind", {16, 16}, {16, 96}};
        case SymbolKind::Source: return {"voltage", {0, 16}, {0, 96}};
        default: return {"res", {16, 16}, {16, 96}};
    }
}

// Turned a quarter clockwise on the screen (y downwards), as R90 turns it.
Point quarterTurn(Point p) { return {-p.y, p.x}; }

std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

class Sheet {
public:
    void wire(Point a, Point b) {
        if (a.x == b.x && a.y == b.y) return;
        out_ << "WIRE " << a.x << " " << a.y << " " << b.x << " " << b.y << "\n";
    }
    void flag(Point p, const std::string& net) { out_ << "FLAG " << p.x << " " << p.y << " " << net << "\n"; }
    void symbol(const char* name, Point origin, const char* orientation, const std::string& designator,
                const std::string& value) {
        out_ << "SYMBOL " << name << " " << origin.x << " " << origin.y << " " << orientation << "\n"
             << "SYMATTR InstName " << designator << "\n"
             << "SYMATTR Value " << value << "\n";
    }
    void text(Point p, const std::string& words) {
        out_ << "TEXT " << p.x << " " << p.y << " Left 2 " << words << "\n";
    }
    std::string body() const { return out_.str(); }

private:
    std::ostringstream out_;
};

// The symbol in the middle of the layout's span, short wires from the span's
// ends to its pins; a part across the page is turned a quarter.
void addTwoTerminal(Sheet& sheet, const Part& part, const Stimulus& stimulus) {
    const TwoTerminalSymbol symbol = symbolOf(part.kind);
    const bool down = part.direction == Direction::Down;
    const Point first = down ? symbol.first : quarterTurn(symbol.first);
    const Point second = down ? symbol.second : quarterTurn(symbol.second);
    const Point start = onSheet(part.pins[0].at);
    const Point end = onSheet(part.pins[1].at);
    const Point origin{(start.x + end.x - first.x - second.x) / 2, (start.y + end.y - first.y - second.y) / 2};
    const Point a{origin.x + first.x, origin.y + first.y};
    const Point b{origin.x + second.x, origin.y + second.y};
    const bool inOrder = down || a.x < b.x;
    sheet.symbol(symbol.name, origin, down ? "R0" : "R90", part.designator,
                 part.kind == SymbolKind::Source ? "AC " + stimulus.amplitude : shortest(part.value));
    sheet.wire(start, inOrder ? a : b);
    sheet.wire(inOrder ? b : a, end);
}

// The opamp symbol flipped upside down (M180) so that its + input is the
// upper one as in the layout; inputs reach the layout's pins by dog-legs. An
// amplifier of unity gain has its inverting input wired to its output.
void addAmplifier(Sheet& sheet, const Part& part) {
    const Point corner = onSheet(part.at);
    const Point origin{corner.x + 64, corner.y + 128};
    sheet.symbol("opamp", origin, "M180", part.designator, "opamp");
    const Point plus{origin.x - 32, origin.y - 80};
    const Point minus{origin.x - 32, origin.y - 48};
    const Point output{origin.x + 32, origin.y - 64};
    const int leg = corner.x + 16;
    const auto dogLeg = [&](Point from, Point to) {
        sheet.wire(from, {leg, from.y});
        sheet.wire({leg, from.y}, {leg, to.y});
        sheet.wire({leg, to.y}, to);
    };
    dogLeg(onSheet(part.pins[0].at), plus);
    const Point end = onSheet(part.pins.back().at);
    if (part.kind == SymbolKind::OpAmp) {
        dogLeg(onSheet(part.pins[1].at), minus);
        sheet.wire(output, end);
        return;
    }
    const Point tap{end.x - 16, end.y};
    const int below = corner.y + 120;
    sheet.wire(output, tap);
    sheet.wire(tap, end);
    sheet.wire(minus, {leg, minus.y});
    sheet.wire({leg, minus.y}, {leg, below});
    sheet.wire({leg, below}, {tap.x, below});
    sheet.wire({tap.x, below}, tap);
}

}  // namespace

std::string ltspiceOf(const Schematic& schematic, const Stimulus& stimulus) {
    Sheet sheet;
    std::set<std::string> flagged;
    bool opAmps = false;
    for (const Part& part : schematic.parts) {
        if (part.kind == SymbolKind::Ground) {
            sheet.flag(onSheet(part.at), "0");
            continue;
        }
        if (part.kind == SymbolKind::OpAmp || part.kind == SymbolKind::Buffer) {
            addAmplifier(sheet, part);
            opAmps = true;
        } else {
            addTwoTerminal(sheet, part, stimulus);
        }
        for (const Pin& pin : part.pins)
            if (pin.net != "0" && flagged.insert(pin.net).second) sheet.flag(onSheet(pin.at), pin.net);
    }
    for (const Wire& wire : schematic.wires) sheet.wire(onSheet(wire.from), onSheet(wire.to));
    for (const Label& label : schematic.labels) sheet.text(onSheet(label.at), ";" + label.text);
    const int bottom = kOrigin + kStep * schematic.height;
    sheet.text({kOrigin, bottom}, ";" + schematic.title);
    if (!stimulus.sweep.empty()) sheet.text({kOrigin, bottom + 32}, "!" + stimulus.sweep);
    if (opAmps) sheet.text({kOrigin, bottom + 64}, "!.lib opamp.sub");
    std::ostringstream out;
    out << "Version 4\nSHEET 1 " << 2 * kOrigin + kStep * schematic.width << " " << bottom + 96 << "\n" << sheet.body();
    return out.str();
}

}  // namespace varnel::schematic
