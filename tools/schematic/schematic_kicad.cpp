#include "tools/schematic/schematic_kicad.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "tools/schematic/kicad_symbols.h"

namespace varnel::schematic {
namespace {

// Positions in hundredths of a millimetre: one step of the layout is two
// steps of KiCad's 2.54 mm grid, room for a symbol and its stubs.
constexpr int kStep = 508;
constexpr int kOrigin = 2540;

// The op-amps' supply rails.
constexpr const char* kPositiveSupply = "+V";
constexpr const char* kNegativeSupply = "-V";

struct Point {
    int x = 0;
    int y = 0;
    auto operator<=>(const Point&) const = default;
};

Point onSheet(GridPoint p) { return {kOrigin + kStep * p.x, kOrigin + kStep * p.y}; }

std::string mm(int hundredths) {
    char text[24];
    std::snprintf(text, sizeof text, "%s%d.%02d", hundredths < 0 ? "-" : "", std::abs(hundredths) / 100,
                  std::abs(hundredths) % 100);
    return text;
}

std::string at(Point p, int angle = 0) { return "(at " + mm(p.x) + " " + mm(p.y) + " " + std::to_string(angle) + ")"; }

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// A symbol's library pin on the sheet: turned by `angle` counter-clockwise,
// the library's y pointing up and the sheet's down.
Point pinOnSheet(Point centre, const kicad::LibraryPin& pin, int angle) {
    const int c = angle == 0 ? 1 : angle == 180 ? -1 : 0;
    const int s = angle == 90 ? 1 : angle == 270 ? -1 : 0;
    return {centre.x + pin.x * c - pin.y * s, centre.y - (pin.x * s + pin.y * c)};
}

// Identifiers unique in the file and the same from run to run.
class Ids {
public:
    explicit Ids(const std::string& seed) {
        for (const char c : seed) hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    std::string next() {
        unsigned long long v = hash_ ^ (++count_ * 0x9e3779b97f4a7c15ull);
        v ^= v >> 29;
        v *= 0xbf58476d1ce4e5b9ull;
        v ^= v >> 32;
        char text[40];
        std::snprintf(text, sizeof text, "%08llx-%04llx-4%03llx-8%03llx-%012llx", v >> 32, (v >> 16) & 0xffff,
                      v & 0xfff, count_ & 0xfff, (hash_ + count_) & 0xffffffffffffull);
        return text;
    }

private:
    unsigned long long hash_ = 1469598103934665603ull;
    unsigned long long count_ = 0;
};

class Sheet {
public:
    explicit Sheet(const Schematic& schematic) : ids_(schematic.title) {}

    void wire(Point a, Point b) {
        if (a == b) return;
        out_ << "  (wire (pts (xy " << mm(a.x) << " " << mm(a.y) << ") (xy " << mm(b.x) << " " << mm(b.y)
             << ")) (stroke (width 0) (type default) (color 0 0 0 0)) (uuid " << ids_.next() << "))\n";
        ++ends_[a];
        ++ends_[b];
    }

    // The symbol with its fields beside it; `fields` is where the designator
    // goes, the value one line under it.
    void symbol(const kicad::LibrarySymbol& library, Point centre, int angle, const std::string& reference,
                const std::string& value, Point fields, bool hideReference = false) {
        const std::string id = ids_.next();
        out_ << "  (symbol (lib_id " << quoted(library.libId) << ") " << at(centre, angle)
             << " (unit 1) (in_bom yes) (on_board yes) (uuid " << id << ")\n"
             << "    (property \"Reference\" " << quoted(reference) << " (id 0) " << at(fields, angle)
             << " (effects (font (size 1.27 1.27))" << (hideReference ? " hide" : "") << "))\n"
             << "    (property \"Value\" " << quoted(value) << " (id 1) " << at({fields.x, fields.y + 254}, angle)
             << " (effects (font (size 1.27 1.27))))\n"
             << "    (property \"Footprint\" \"\" (id 2) " << at(centre) << " (effects (font (size 1.27 1.27)) hide))\n"
             << "    (property \"Datasheet\" \"~\" (id 3) " << at(centre) << " (effects (font (size 1.27 1.27)) hide))\n";
        for (const auto& pin : library.pins) {
            out_ << "    (pin " << quoted(pin.number) << " (uuid " << ids_.next() << "))\n";
            ++ends_[pinOnSheet(centre, pin, angle)];
        }
        out_ << "  )\n";
        instances_ << "    (path \"/" << id << "\" (reference " << quoted(reference) << ") (unit 1) (value "
                   << quoted(value) << ") (footprint \"\"))\n";
    }

    void label(Point p, const std::string& net) {
        out_ << "  (label " << quoted(net) << " " << at(p) << " (effects (font (size 1.27 1.27)) (justify left bottom)) (uuid "
             << ids_.next() << "))\n";
    }

    // A label of the whole design: every one of this name is the same net.
    void globalLabel(Point p, const std::string& net, int angle) {
        out_ << "  (global_label " << quoted(net) << " (shape input) " << at(p, angle)
             << " (effects (font (size 1.27 1.27)) (justify left)) (uuid " << ids_.next() << ")\n"
             << "    (property \"Intersheet References\" \"${INTERSHEET_REFS}\" (id 0) " << at(p, angle)
             << " (effects (font (size 1.27 1.27)) hide)))\n";
    }

    void text(Point p, const std::string& words) {
        out_ << "  (text " << quoted(words) << " " << at(p) << " (effects (font (size 1.27 1.27)) (justify left bottom)) (uuid "
             << ids_.next() << "))\n";
    }

    std::string id() { return ids_.next(); }
    std::string body() const { return out_.str(); }
    std::string instances() const { return instances_.str(); }
    std::string junctions() const {
        std::ostringstream out;
        for (const auto& [p, count] : ends_)
            if (count >= 3) out << "  (junction (at " << mm(p.x) << " " << mm(p.y) << ") (diameter 0) (color 0 0 0 0))\n";
        return out.str();
    }

private:
    Ids ids_;
    std::ostringstream out_;
    std::ostringstream instances_;
    std::map<Point, int> ends_;
};

std::string valueText(const Part& part, const Stimulus& stimulus) {
    return part.kind == SymbolKind::Source ? "AC " + stimulus.amplitude : shortest(part.value);
}

// A resistor, capacitor, inductor or the source: the symbol in the middle of
// the layout's span, short wires from the span's ends to its pins.
void addTwoTerminal(Sheet& sheet, const Part& part, const Stimulus& stimulus) {
    const auto& library = kicad::symbolFor(part.kind);
    const Point first = onSheet(part.pins[0].at);
    const Point second = onSheet(part.pins[1].at);
    const Point centre{(first.x + second.x) / 2, (first.y + second.y) / 2};
    const bool down = part.direction == Direction::Down;
    const int angle = down ? 0 : 90;
    const Point fields = down ? Point{centre.x + 254, centre.y - 127} : Point{centre.x, centre.y - 635};
    sheet.symbol(library, centre, angle, part.designator, valueText(part, stimulus), fields);
    sheet.wire(first, pinOnSheet(centre, library.pins[0], angle));
    sheet.wire(pinOnSheet(centre, library.pins[1], angle), second);
}

// An op-amp in the layout's square, its inputs brought to the layout's pins
// by a dog-leg; an amplifier of unity gain is an op-amp with its inverting
// input tied to its output.
void addAmplifier(Sheet& sheet, const Part& part) {
    const auto& library = kicad::symbolFor(SymbolKind::OpAmp);
    const Point corner = onSheet(part.at);
    const Point centre{corner.x + 2 * kStep, corner.y + 2 * kStep};
    sheet.symbol(library, centre, 0, part.designator, std::string(library.libId).substr(std::string(library.libId).find(':') + 1),
                 {centre.x + 127, centre.y - 1016});
    const auto pin = [&](int index) { return pinOnSheet(centre, library.pins[index], 0); };
    // The supply pins on the board's rails, named once for the whole sheet.
    sheet.globalLabel(pin(4), kPositiveSupply, 90);
    sheet.globalLabel(pin(1), kNegativeSupply, 270);
    const int leg = corner.x + 127;
    const auto dogLeg = [&](Point from, Point to) {
        sheet.wire(from, {leg, from.y});
        sheet.wire({leg, from.y}, {leg, to.y});
        sheet.wire({leg, to.y}, to);
    };
    dogLeg(onSheet(part.pins[0].at), pin(2));
    const Point output = onSheet(part.pins.back().at);
    if (part.kind == SymbolKind::OpAmp) {
        dogLeg(onSheet(part.pins[1].at), pin(3));
        sheet.wire(pin(0), output);
        return;
    }
    const Point tap{output.x - 127, output.y};
    const int below = corner.y + 4 * kStep - 127;
    sheet.wire(pin(0), tap);
    sheet.wire(tap, output);
    sheet.wire(pin(3), {leg, pin(3).y});
    sheet.wire({leg, pin(3).y}, {leg, below});
    sheet.wire({leg, below}, {tap.x, below});
    sheet.wire({tap.x, below}, tap);
}

std::string paper(const Schematic& schematic) {
    const int width = 2 * kOrigin + kStep * schematic.width;
    const int height = 2 * kOrigin + kStep * schematic.height + 1000;
    if (width <= 29700 - 2000 && height <= 21000 - 4000) return "(paper \"A4\")";
    if (width <= 42000 - 2000 && height <= 29700 - 4000) return "(paper \"A3\")";
    return "(paper \"User\" " + mm(width + 2000) + " " + mm(height + 4000) + ")";
}

}  // namespace

std::string kicadOf(const Schematic& schematic, const Stimulus& stimulus) {
    Sheet sheet(schematic);
    const std::string sheetId = sheet.id();
    int grounds = 0;
    std::set<std::string> labelled{"0"};
    for (const Part& part : schematic.parts) {
        if (part.kind == SymbolKind::Ground) {
            char reference[16];
            std::snprintf(reference, sizeof reference, "#PWR%02d", ++grounds);
            const Point p = onSheet(part.at);
            sheet.symbol(kicad::symbolFor(SymbolKind::Ground), p, 0, reference, "GND", {p.x, p.y + 381}, true);
            continue;
        }
        if (part.kind == SymbolKind::OpAmp || part.kind == SymbolKind::Buffer) addAmplifier(sheet, part);
        else addTwoTerminal(sheet, part, stimulus);
        for (const Pin& pin : part.pins)
            if (labelled.insert(pin.net).second) sheet.label(onSheet(pin.at), pin.net);
    }
    for (const Wire& wire : schematic.wires) sheet.wire(onSheet(wire.from), onSheet(wire.to));
    for (const Label& label : schematic.labels) sheet.text(onSheet(label.at), label.text);
    if (!stimulus.sweep.empty())
        sheet.text(onSheet({1, schematic.height}), stimulus.sweep);

    std::ostringstream out;
    out << "(kicad_sch (version 20211123) (generator eeschema)\n\n  (uuid " << sheetId << ")\n\n  " << paper(schematic)
        << "\n\n  (title_block\n    (title " << quoted(schematic.title) << ")\n  )\n\n  (lib_symbols\n";
    for (const auto* library : kicad::allSymbols()) out << "    " << library->definition << "\n";
    out << "  )\n\n"
        << sheet.junctions() << sheet.body() << "\n  (sheet_instances\n    (path \"/\" (page \"1\"))\n  )\n\n"
        << "  (symbol_instances\n" << sheet.instances() << "  )\n)\n";
    return out.str();
}

}  // namespace varnel::schematic
