#pragma once
// The drawings of the few library symbols a filter needs, as KiCad 6 keeps
// them in a schematic's lib_symbols section, and where their pins sit.
// Coordinates are in hundredths of a millimetre, y upwards as in a library.

#include <string>
#include <vector>

#include "tools/schematic/schematic.h"

namespace varnel::schematic::kicad {

struct LibraryPin {
    std::string number;
    int x = 0;
    int y = 0;
};

struct LibrarySymbol {
    const char* libId;       // "Device:R"
    const char* definition;  // the (symbol ...) form
    std::vector<LibraryPin> pins;
};

// The symbol for a kind of part; an op-amp's pins are "3" (+), "4" (-),
// "1" (output), "5" and "2" (supplies).
const LibrarySymbol& symbolFor(SymbolKind kind);

// Every symbol, for the lib_symbols section.
std::vector<const LibrarySymbol*> allSymbols();

}  // namespace varnel::schematic::kicad
