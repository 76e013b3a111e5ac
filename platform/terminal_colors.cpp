#include "platform/terminal_colors.h"

#include <array>

namespace varnel::platform {
namespace {

// The ANSI order is black, red, green, yellow, blue, magenta, cyan, white;
// the PC's is black, blue, green, cyan, red, magenta, brown, light grey.
constexpr std::array<int, 8> kAnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

// PC colours as indexes of xterm's 6 x 6 x 6 cube (levels 0, 95, 135, 175,
// 215, 255): 0x55 is nearest 95 (1), 0xAA nearest 175 (3), 0xFF is 255 (5).
constexpr std::array<std::array<int, 3>, 16> kCubeLevels = {{
    {0, 0, 0}, {0, 0, 3}, {0, 3, 0}, {0, 3, 3}, {3, 0, 0}, {3, 0, 3}, {3, 1, 0}, {3, 3, 3},
    {1, 1, 1}, {1, 1, 5}, {1, 5, 1}, {1, 5, 5}, {5, 1, 1}, {5, 1, 5}, {5, 5, 1}, {5, 5, 5},
}};

constexpr std::array<int, 16> kDirectRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace

TerminalColorDepth colorDepthFor(int colors) {
    if (colors >= 0x1000000) return TerminalColorDepth::Direct;
    if (colors >= 256) return TerminalColorDepth::Cube256;
    if (colors >= 16) return TerminalColorDepth::Ansi16;
    if (colors >= 8) return TerminalColorDepth::Ansi8;
    return TerminalColorDepth::None;
}

int terminalColor(TerminalColorDepth depth, int pcColor) {
    pcColor &= 15;
    switch (depth) {
        case TerminalColorDepth::Direct:
            return kDirectRgb[pcColor];
        case TerminalColorDepth::Cube256: {
            const auto& level = kCubeLevels[pcColor];
            return 16 + 36 * level[0] + 6 * level[1] + level[2];
        }
        case TerminalColorDepth::Ansi16:
            return kAnsiOfPc[pcColor & 7] + (pcColor & 8);
        case TerminalColorDepth::Ansi8:
            return kAnsiOfPc[pcColor & 7];
        case TerminalColorDepth::None:
            break;
    }
    return 0;
}

}  // namespace varnel::platform
