#include "designer/requirements/tolerance_scheme.h"

#include <cstdlib>
#include <string>

namespace varnel {
namespace {

constexpr char kShade = static_cast<char>(177);
constexpr char kDoubleHorizontal = static_cast<char>(205);
constexpr char kDoubleVertical = static_cast<char>(186);

void cornerAt(Pc& pc, std::uint8_t code) { pc.console.writeChar(code); }

constexpr std::uint8_t kTopRight = 187, kBottomRight = 188, kBottomLeft = 200, kTopLeft = 201;

void drawLowPass(Pc& pc) {
    pc.console.gotoXY(15, 4);
    horizontalWall(pc, 20);
    cornerAt(pc, kTopRight);
    verticalWall(pc, -6);
    pc.console.gotoXY(39, 2);
    verticalWall(pc, 6);
    pc.console.gotoXY(38, 9);
    cornerAt(pc, kBottomLeft);
    horizontalWall(pc, -15);
}

void drawHighPass(Pc& pc) {
    pc.console.gotoXY(36, 2);
    verticalWall(pc, -8);
    pc.console.gotoXY(15, 10);
    horizontalWall(pc, -20);
    cornerAt(pc, kBottomRight);
    pc.console.writeChar(' ');
    pc.console.gotoXY(38, 4);
    cornerAt(pc, kTopLeft);
    horizontalWall(pc, 15);
    pc.console.gotoXY(39, 4);
    verticalWall(pc, 6);
}

void drawBandPass(Pc& pc) {
    pc.console.gotoXY(35, 2);
    verticalWall(pc, -7);
    pc.console.gotoXY(39, 4);
    verticalWall(pc, 6);
    pc.console.gotoXY(15, 10);
    horizontalWall(pc, -19);
    cornerAt(pc, kBottomRight);
    pc.console.gotoXY(38, 4);
    cornerAt(pc, kTopLeft);
    horizontalWall(pc, 7);
    cornerAt(pc, kTopRight);
    verticalWall(pc, -6);
    pc.console.gotoXY(51, 2);
    verticalWall(pc, 7);
    pc.console.gotoXY(50, 10);
    cornerAt(pc, kBottomLeft);
    horizontalWall(pc, -18);
}

void drawBandReject(Pc& pc) {
    pc.console.gotoXY(15, 4);
    horizontalWall(pc, 20);
    cornerAt(pc, kTopRight);
    verticalWall(pc, -6);
    pc.console.gotoXY(39, 2);
    verticalWall(pc, 6);
    pc.console.gotoXY(38, 9);
    cornerAt(pc, kBottomLeft);
    horizontalWall(pc, -6);
    cornerAt(pc, kBottomRight);
    pc.console.gotoXY(46, 2);
    verticalWall(pc, -6);
    pc.console.gotoXY(48, 4);
    cornerAt(pc, kTopLeft);
    horizontalWall(pc, 18);
    pc.console.gotoXY(49, 4);
    verticalWall(pc, 6);
}

}  // namespace

void horizontalWall(Pc& pc, int length) {
    const int m = std::abs(length);
    if (m == 0) return;
    const int x = pc.console.column();
    const int y = pc.console.row();
    pc.console.gotoXY(x, length > 0 ? y + 1 : y - 1);
    pc.console.write(std::string(m, kShade));
    pc.console.gotoXY(x, y);
    pc.console.write(std::string(m, kDoubleHorizontal));
}

void verticalWall(Pc& pc, int length) {
    const int x = pc.console.column() - 1;
    const int y = pc.console.row();
    for (int i = 1; i <= std::abs(length); ++i) {
        if (length > 0) {
            pc.console.gotoXY(x, y + i);
            pc.console.write(std::string{kDoubleVertical, kShade});
        } else {
            pc.console.gotoXY(x - 1, y + i);
            pc.console.write(std::string{kShade, kDoubleVertical});
        }
    }
}

void drawToleranceScheme(Pc& pc, const DesignState& state) {
    pc.console.clearScreen();
    writeTextAt(pc, 1, 3, "    :  " + std::string(24, '.'));
    writeTextAt(pc, 1, 10, "    :  " + std::string(27, '.'));
    switch (state.responseType) {
        case 'D': drawLowPass(pc); break;
        case 'H': drawHighPass(pc); break;
        case 'P': drawBandPass(pc); break;
        case 'Z': drawBandReject(pc); break;
        default: break;
    }
}

void enterAttenuations(Pc& pc, DesignState& state) {
    writeHighlighted(pc, -5, 3, " ? ");
    writeTextAt(pc, 3, 17, "Max. attenuation in the  p a s s   band  (< 0 dB):");
    state.passAttenuationEntry = readReal(pc, state.anchor, -100, 0);
    state.passAttenuation = state.passAttenuationEntry;
    writeHighlighted(pc, -5, 3, formatFixed(state.passAttenuationEntry, 5, 2));

    writeHighlighted(pc, -5, 10, " ? ");
    pc.console.gotoXY(3, 17);
    pc.console.clearToEndOfLine();
    writeText(pc, "Min. attenuation in the  s t o p   band (<" + formatFixed(state.passAttenuationEntry, 5, 2) +
                      " dB):");
    state.stopAttenuationEntry = readReal(pc, state.anchor, -100, state.passAttenuationEntry);
    state.stopAttenuation = state.stopAttenuationEntry;
    writeHighlighted(pc, -5, 10, formatFixed(state.stopAttenuationEntry, 5, 2));
    pc.console.gotoXY(3, 17);
    pc.console.clearToEndOfLine();
    state.passAttenuation = -state.passAttenuation;
    state.stopAttenuation = -state.stopAttenuation;
}

}  // namespace varnel
