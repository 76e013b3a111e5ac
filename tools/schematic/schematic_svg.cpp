#include "tools/schematic/schematic_svg.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

namespace varnel::schematic {
namespace {

std::string shortest(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// "4.702 nF", "10.00 kΩ": four significant digits, as one reads them off a drawing.
std::string readable(double value, const std::string& unit) {
    const std::string symbol = unit == "ohm" ? "\u03a9" : unit;
    if (value == 0 || !std::isfinite(value)) return shortest(value) + " " + symbol;
    static const char* const prefixes[] = {"f", "p", "n", "\u00b5", "m", "", "k", "M", "G"};
    int power = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3));
    power = std::clamp(power, -5, 3);
    double mantissa = value / std::pow(1000.0, power);
    char text[48];
    std::snprintf(text, sizeof text, "%.4g", mantissa);
    if (std::fabs(std::strtod(text, nullptr)) >= 1000 && power < 3) {
        ++power;
        std::snprintf(text, sizeof text, "%.4g", mantissa / 1000);
    }
    return std::string(text) + " " + prefixes[power + 5] + symbol;
}

int px(int grid) { return grid * kGridPixels; }

// The symbol drawn from (0, 0) to (48, 0), to be turned for a vertical part.
const char* symbolPath(SymbolKind kind) {
    switch (kind) {
        case SymbolKind::Resistor:
            return "<path d=\"M0 0H12M36 0H48\"/><rect x=\"12\" y=\"-5\" width=\"24\" height=\"10\" fill=\"white\"/>";
        case SymbolKind::Capacitor:
            return "<path d=\"M0 0H21M27 0H48M21 -9V9M27 -9V9\"/>";
        case SymbolKind::Inductor:
            return "<path d=\"M0 0H8a4 4 0 0 1 8 0a4 4 0 0 1 8 0a4 4 0 0 1 8 0a4 4 0 0 1 8 0H48\" fill=\"none\"/>";
        default:  // a source: a circle with a sine in it
            return "<path d=\"M0 0H12M36 0H48\"/><circle cx=\"24\" cy=\"0\" r=\"12\" fill=\"white\"/>"
                   "<path d=\"M18 0c2 -6 4 -6 6 0s4 6 6 0\" fill=\"none\" transform=\"rotate(-90 24 0)\"/>";
    }
}

void writePins(std::ostringstream& out, const Part& part) {
    out << " data-pins=\"";
    for (std::size_t k = 0; k < part.pins.size(); ++k)
        out << (k ? " " : "") << px(part.pins[k].at.x) << "," << px(part.pins[k].at.y);
    out << "\" data-nets=\"";
    for (std::size_t k = 0; k < part.pins.size(); ++k) out << (k ? " " : "") << escaped(part.pins[k].net);
    out << "\"";
}

void writeTwoTerminal(std::ostringstream& out, const Part& part) {
    const int x = px(part.at.x);
    const int y = px(part.at.y);
    const bool down = part.direction == Direction::Down;
    out << "<g class=\"part\" data-kind=\"" << (part.kind == SymbolKind::Source ? "source" : "passive")
        << "\" data-designator=\"" << escaped(part.designator) << "\" data-value=\"" << shortest(part.value)
        << "\" data-unit=\"" << escaped(part.unit) << "\"";
    writePins(out, part);
    out << "><g transform=\"translate(" << x << " " << y << ")" << (down ? " rotate(90)" : "") << "\">"
        << symbolPath(part.kind) << "</g>";
    const std::string value = part.kind == SymbolKind::Source ? "AC" : readable(part.value, part.unit);
    if (down)
        out << "<text x=\"" << x + 14 << "\" y=\"" << y + 22 << "\">" << escaped(part.designator) << "</text><text x=\""
            << x + 14 << "\" y=\"" << y + 34 << "\">" << escaped(value) << "</text>";
    else
        out << "<text x=\"" << x + 24 << "\" y=\"" << y - 20 << "\" text-anchor=\"middle\">" << escaped(part.designator)
            << "</text><text x=\"" << x + 24 << "\" y=\"" << y - 9 << "\" text-anchor=\"middle\">" << escaped(value)
            << "</text>";
    out << "</g>\n";
}

void writeAmplifier(std::ostringstream& out, const Part& part) {
    const int x = px(part.at.x);
    const int y = px(part.at.y);
    const bool buffer = part.kind == SymbolKind::Buffer;
    out << "<g class=\"part\" data-kind=\"" << (buffer ? "amplifier" : "opamp") << "\" data-designator=\""
        << escaped(part.designator) << "\" data-value=\"" << shortest(part.value) << "\" data-unit=\"\"";
    writePins(out, part);
    out << "><path d=\"M" << x << " " << y << "V" << y + 48 << "L" << x + 48 << " " << y + 24 << "Z\" fill=\"white\"/>";
    if (buffer)
        out << "<text x=\"" << x + 4 << "\" y=\"" << y + 28 << "\">\u00d7" << escaped(shortest(part.value)) << "</text>";
    else
        out << "<text x=\"" << x + 3 << "\" y=\"" << y + 16 << "\">+</text><text x=\"" << x + 4 << "\" y=\"" << y + 40
            << "\">\u2212</text>";
    out << "<text x=\"" << x + 20 << "\" y=\"" << y - 3 << "\">" << escaped(part.designator) << "</text></g>\n";
}

void writeGround(std::ostringstream& out, const Part& part) {
    const int x = px(part.at.x);
    const int y = px(part.at.y);
    out << "<g class=\"ground\"";
    writePins(out, part);
    out << "><path d=\"M" << x << " " << y << "v8M" << x - 8 << " " << y + 8 << "h16M" << x - 5 << " " << y + 12
        << "h10M" << x - 2 << " " << y + 16 << "h4\"/></g>\n";
}

}  // namespace

std::string svgOf(const Schematic& schematic) {
    std::ostringstream out;
    const int width = px(schematic.width);
    const int height = px(schematic.height) + 24;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"10\">\n";
    out << "<title>" << escaped(schematic.title) << "</title>\n";
    out << "<style>text{stroke:none;fill:#000}.label{fill:#555}</style>\n";
    out << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<g stroke=\"black\" stroke-width=\"1.5\" fill=\"none\">\n";
    std::map<GridPoint, int> ends;
    for (const Wire& wire : schematic.wires) {
        out << "<line class=\"wire\" data-net=\"" << escaped(wire.net) << "\" x1=\"" << px(wire.from.x) << "\" y1=\""
            << px(wire.from.y) << "\" x2=\"" << px(wire.to.x) << "\" y2=\"" << px(wire.to.y) << "\"/>\n";
        ++ends[wire.from];
        ++ends[wire.to];
    }
    for (const Part& part : schematic.parts)
        for (const Pin& pin : part.pins) ++ends[pin.at];
    out << "</g>\n<g stroke=\"black\" stroke-width=\"1.5\" fill=\"none\">\n";
    for (const Part& part : schematic.parts) {
        std::ostringstream one;
        if (part.kind == SymbolKind::Ground) writeGround(one, part);
        else if (part.kind == SymbolKind::OpAmp || part.kind == SymbolKind::Buffer) writeAmplifier(one, part);
        else writeTwoTerminal(one, part);
        out << one.str();
    }
    out << "</g>\n<g fill=\"black\" stroke=\"none\">\n";
    for (const auto& [point, count] : ends)
        if (count >= 3)
            out << "<circle class=\"junction\" cx=\"" << px(point.x) << "\" cy=\"" << px(point.y) << "\" r=\"3\"/>\n";
    for (const Label& label : schematic.labels)
        out << "<text class=\"label\" x=\"" << px(label.at.x) << "\" y=\"" << px(label.at.y) << "\">"
            << escaped(label.text) << "</text>\n";
    out << "<text x=\"8\" y=\"" << height - 8 << "\" font-size=\"12\">" << escaped(schematic.title) << "</text>\n";
    out << "</g>\n</svg>\n";
    return out.str();
}

}  // namespace varnel::schematic
