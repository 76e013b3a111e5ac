/*
 * Holds, as constant text, the KiCad symbol-library entries the schematic needs. Each
 * LibrarySymbol pairs a library id with its S-expression definition and a table of pin numbers and
 * positions. The definitions are joined at compile time from the FONT, HIDDEN, STROKE, FIELDS and
 * PIN macros by adjacent string-literal concatenation, so every macro argument must itself be a
 * literal. symbolFor maps a SymbolKind to its entry, and allSymbols lists all six once.
 */
#include "tools/schematic/kicad_symbols.h"

namespace varnel::schematic::kicad {
namespace {

// The fields every symbol carries, and a pin's name and number in the
// library's default font.
#define FONT "(effects (font (size 1.27 1.27)))"
// A text effect KiCad does not display, used for the footprint and datasheet fields.
#define HIDDEN "(effects (font (size 1.27 1.27)) hide)"
// The outline stroke shared by the resistor, inductor, source, op-amp and ground bodies; the
// capacitor plates use a wider stroke written out in place.
#define STROKE "(stroke (width 0.254) (type default) (color 0 0 0 0))"
// The reference and value fields sit 2.54 right of the origin, 1.27 above and below it; the
// footprint stays empty and the datasheet is "~". The ground symbol writes its own fields instead,
// with its reference hidden.
#define FIELDS(reference, value)                                                         \
    "(property \"Reference\" \"" reference "\" (id 0) (at 2.54 1.27 0) " FONT ")\n"     \
    "      (property \"Value\" \"" value "\" (id 1) (at 2.54 -1.27 0) " FONT ")\n"      \
    "      (property \"Footprint\" \"\" (id 2) (at 0 0 0) " HIDDEN ")\n"                 \
    "      (property \"Datasheet\" \"~\" (id 3) (at 0 0 0) " HIDDEN ")\n"
// A pin at (x, y) pointing at angle with a line of the given length; every argument is pasted into
// the text, so it must be a quoted literal, not a number.
#define PIN(type, x, y, angle, length, name, number)                                                   \
    "(pin " type " line (at " x " " y " " angle ") (length " length ") (name \"" name "\" " FONT \
    ") (number \"" number "\" " FONT "))\n"

// Each pin table gives the text's pin position times 100 with the same sign: pin 1 at (0, 3.81)
// becomes {0, 381}.
const LibrarySymbol kResistor{
    "Device:R",
    "(symbol \"Device:R\" (pin_numbers hide) (pin_names (offset 0)) (in_bom yes) (on_board yes)\n"
    "      " FIELDS("R", "R")
    "      (symbol \"R_0_1\" (rectangle (start -1.016 -2.54) (end 1.016 2.54) " STROKE " (fill (type none))))\n"
    "      (symbol \"R_1_1\"\n"
    "        " PIN("passive", "0", "3.81", "270", "1.27", "~", "1")
    "        " PIN("passive", "0", "-3.81", "90", "1.27", "~", "2") "))",
    {{"1", 0, 381}, {"2", 0, -381}}};

const LibrarySymbol kCapacitor{
    "Device:C",
    "(symbol \"Device:C\" (pin_numbers hide) (pin_names (offset 0.254)) (in_bom yes) (on_board yes)\n"
    "      " FIELDS("C", "C")
    "      (symbol \"C_0_1\"\n"
    "        (polyline (pts (xy -2.032 -0.762) (xy 2.032 -0.762)) (stroke (width 0.508) (type default) (color 0 0 0 0)) (fill (type none)))\n"
    "        (polyline (pts (xy -2.032 0.762) (xy 2.032 0.762)) (stroke (width 0.508) (type default) (color 0 0 0 0)) (fill (type none))))\n"
    "      (symbol \"C_1_1\"\n"
    "        " PIN("passive", "0", "3.81", "270", "2.794", "~", "1")
    "        " PIN("passive", "0", "-3.81", "90", "2.794", "~", "2") "))",
    {{"1", 0, 381}, {"2", 0, -381}}};

// Unlike the resistor and capacitor, its pins carry the names "1" and "2" rather than "~", though
// pin_names hide keeps them out of view.
const LibrarySymbol kInductor{
    "Device:L",
    "(symbol \"Device:L\" (pin_numbers hide) (pin_names (offset 1.016) hide) (in_bom yes) (on_board yes)\n"
    "      " FIELDS("L", "L")
    "      (symbol \"L_0_1\"\n"
    "        (arc (start 0 -2.54) (mid 0.6323 -1.905) (end 0 -1.27) " STROKE " (fill (type none)))\n"
    "        (arc (start 0 -1.27) (mid 0.6323 -0.635) (end 0 0) " STROKE " (fill (type none)))\n"
    "        (arc (start 0 0) (mid 0.6323 0.635) (end 0 1.27) " STROKE " (fill (type none)))\n"
    "        (arc (start 0 1.27) (mid 0.6323 1.905) (end 0 2.54) " STROKE " (fill (type none))))\n"
    "      (symbol \"L_1_1\"\n"
    "        " PIN("passive", "0", "3.81", "270", "1.27", "1", "1")
    "        " PIN("passive", "0", "-3.81", "90", "1.27", "2", "2") "))",
    {{"1", 0, 381}, {"2", 0, -381}}};

// The source's pins sit further out, at ±5.08, so its table holds ±508.
const LibrarySymbol kSource{
    "Simulation_SPICE:VSIN",
    "(symbol \"Simulation_SPICE:VSIN\" (pin_numbers hide) (pin_names (offset 0.0254)) (in_bom yes) (on_board yes)\n"
    "      " FIELDS("V", "VSIN")
    "      (symbol \"VSIN_0_1\"\n"
    "        (circle (center 0 0) (radius 2.54) " STROKE " (fill (type background)))\n"
    "        (arc (start -1.27 0) (mid -0.635 0.635) (end 0 0) " STROKE " (fill (type none)))\n"
    "        (arc (start 0 0) (mid 0.635 -0.635) (end 1.27 0) " STROKE " (fill (type none))))\n"
    "      (symbol \"VSIN_1_1\"\n"
    "        " PIN("passive", "0", "5.08", "270", "2.54", "~", "1")
    "        " PIN("passive", "0", "-5.08", "90", "2.54", "~", "2") "))",
    {{"1", 0, 508}, {"2", 0, -508}}};

// Has five pins: output 1 at the right point of the triangle, supplies 2 (V-) and 5 (V+) below and
// above, and inputs 3 (+) and 4 (-) on the left.
const LibrarySymbol kOpAmp{
    "Amplifier_Operational:MCP6001-OT",
    "(symbol \"Amplifier_Operational:MCP6001-OT\" (pin_names (offset 0.127)) (in_bom yes) (on_board yes)\n"
    "      " FIELDS("U", "MCP6001-OT")
    "      (symbol \"MCP6001-OT_0_1\"\n"
    "        (polyline (pts (xy -5.08 5.08) (xy 5.08 0) (xy -5.08 -5.08) (xy -5.08 5.08)) " STROKE
    " (fill (type background))))\n"
    "      (symbol \"MCP6001-OT_1_1\"\n"
    "        " PIN("output", "7.62", "0", "180", "2.54", "~", "1")
    "        " PIN("power_in", "-2.54", "-7.62", "90", "3.81", "V-", "2")
    "        " PIN("input", "-7.62", "2.54", "0", "2.54", "+", "3")
    "        " PIN("input", "-7.62", "-2.54", "0", "2.54", "-", "4")
    "        " PIN("power_in", "-2.54", "7.62", "270", "3.81", "V+", "5") "))",
    {{"1", 762, 0}, {"2", -254, -762}, {"3", -762, 254}, {"4", -762, -254}, {"5", -254, 762}}};

// A power symbol whose single hidden pin has length 0 and sits at its origin, so a wire ends right
// at the symbol's top.
const LibrarySymbol kGround{
    "power:GND",
    "(symbol \"power:GND\" (power) (pin_names (offset 0)) (in_bom yes) (on_board yes)\n"
    "      (property \"Reference\" \"#PWR\" (id 0) (at 0 -6.35 0) " HIDDEN ")\n"
    "      (property \"Value\" \"GND\" (id 1) (at 0 -3.81 0) " FONT ")\n"
    "      (property \"Footprint\" \"\" (id 2) (at 0 0 0) " HIDDEN ")\n"
    "      (property \"Datasheet\" \"\" (id 3) (at 0 0 0) " HIDDEN ")\n"
    "      (symbol \"GND_0_1\"\n"
    "        (polyline (pts (xy 0 0) (xy 0 -1.27) (xy 1.27 -1.27) (xy 0 -2.54) (xy -1.27 -1.27) (xy 0 -1.27)) " STROKE
    " (fill (type none))))\n"
    "      (symbol \"GND_1_1\"\n"
    "        (pin power_in line (at 0 0 270) (length 0) hide (name \"GND\" " FONT ") (number \"1\" " FONT "))))",
    {{"1", 0, 0}}};

}  // namespace

const LibrarySymbol& symbolFor(SymbolKind kind) {
    switch (kind) {
        case SymbolKind::Resistor: return kResistor;
        case SymbolKind::Capacitor: return kCapacitor;
        case SymbolKind::Inductor: return kInductor;
        case SymbolKind::Source: return kSource;
        case SymbolKind::Ground: return kGround;
        // OpAmp, Buffer and any kind not named above all get the op-amp symbol.
        default: return kOpAmp;
    }
}

std::vector<const LibrarySymbol*> allSymbols() {
    // Lists each symbol once in a fixed order; the pointers stay valid because the entries are
    // namespace-scope constants.
    return {&kResistor, &kCapacitor, &kInductor, &kSource, &kOpAmp, &kGround};
}

}  // namespace varnel::schematic::kicad
