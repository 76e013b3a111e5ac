#pragma once
// How the PC's 16 colours are shown on a terminal with a given number of
// colours: exactly where the terminal takes RGB values, from xterm's colour
// cube on 256-colour terminals, otherwise as the nearest ANSI colour, and not
// at all on terminals without colours. The
// terminal's own palette is never redefined: many terminals ignore that, and
// it would outlive the program.

#include <cstdint>

namespace varnel::platform {

enum class TerminalColorDepth { None, Ansi8, Ansi16, Cube256, Direct };

TerminalColorDepth colorDepthFor(int colors);

// The terminal colour number for a PC colour 0..15. With Ansi8 a bright colour
// gives its dark twin; the caller adds bold.
int terminalColor(TerminalColorDepth depth, int pcColor);

}  // namespace varnel::platform
