#pragma once
// The glyphs graphics text uses for codes 128..255: the Czech and Slovak
// letters of the Kamenický encoding at 128..173, the system's own glyphs
// above. Installed while the graphics screen is up, removed for the text
// screen, and the glyph source of program start put back at every end.

#include <array>
#include <cstdint>

#include "platform/pc.h"

namespace varnel {

using platform::Pc;

struct GlyphTable {
    std::array<std::uint8_t, 1024> glyphs{};  // codes 128..255, 8 bytes each, top row first
    bool filled = false;     // codes 174..255 have been copied from the previous table
    bool installed = false;  // graphics text uses this table now
    // The glyph source in force when the program started (null: the standard
    // code-page-437 glyphs).
    const std::uint8_t* previousTable = nullptr;
};

// Codes 128..173 (46 glyphs, 8 bytes each).
extern const std::array<std::uint8_t, 46 * 8> kCzechSlovakGlyphs;

// The program's one table.
GlyphTable& programGlyphTable();

// At program start, before anything else of the graphics: remembers the
// glyph source then in force.
void rememberGlyphSource(Pc& pc, GlyphTable& table);
void installGlyphs(Pc& pc, GlyphTable& table);
void restoreGlyphs(Pc& pc, GlyphTable& table);
// At every program end: the remembered glyph source goes back, whether the
// table is installed or not.
void putBackGlyphSource(Pc& pc, GlyphTable& table);

// Remembers the glyph source for a program's run and puts it back however
// the run ends.
class GlyphSourceKeeper {
public:
    GlyphSourceKeeper(Pc& pc, GlyphTable& table) : pc_(pc), table_(table) { rememberGlyphSource(pc, table); }
    ~GlyphSourceKeeper() { putBackGlyphSource(pc_, table_); }
    GlyphSourceKeeper(const GlyphSourceKeeper&) = delete;
    GlyphSourceKeeper& operator=(const GlyphSourceKeeper&) = delete;

private:
    Pc& pc_;
    GlyphTable& table_;
};

}  // namespace varnel
