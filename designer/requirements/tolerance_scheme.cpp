#include "designer/requirements/tolerance_scheme.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace varnel {
namespace {

constexpr char kShade = static_cast<char>(177);
constexpr char kDoubleHorizontal = static_cast<char>(205);
constexpr char kDoubleVertical = static_cast<char>(186);

// One drawing step of a scheme: move the cursor, draw a wall, or write a
// character at the cursor.
struct SchemeStep {
    enum Kind { MoveTo, Horizontal, Vertical, Character } kind;
    int a = 0;  // column, wall length or character code
    int b = 0;  // row
};

constexpr SchemeStep at(int column, int row) { return {SchemeStep::MoveTo, column, row}; }
constexpr SchemeStep wallH(int length) { return {SchemeStep::Horizontal, length}; }
constexpr SchemeStep wallV(int length) { return {SchemeStep::Vertical, length}; }
constexpr SchemeStep put(int code) { return {SchemeStep::Character, code}; }

constexpr int kTopRight = 187, kBottomRight = 188, kBottomLeft = 200, kTopLeft = 201;

// The walls of each response type: where the response must not go.
const std::vector<SchemeStep>& schemeSteps(filter::Response response) {
    static const std::vector<SchemeStep> lowPass = {
        at(15, 4), wallH(20), put(kTopRight), wallV(-6), at(39, 2), wallV(6), at(38, 9), put(kBottomLeft), wallH(-15)};
    static const std::vector<SchemeStep> highPass = {
        at(36, 2), wallV(-8), at(15, 10), wallH(-20), put(kBottomRight), put(' '),
        at(38, 4), put(kTopLeft), wallH(15), at(39, 4), wallV(6)};
    static const std::vector<SchemeStep> bandPass = {
        at(35, 2), wallV(-7), at(39, 4), wallV(6), at(15, 10), wallH(-19), put(kBottomRight),
        at(38, 4), put(kTopLeft), wallH(7), put(kTopRight), wallV(-6), at(51, 2), wallV(7),
        at(50, 10), put(kBottomLeft), wallH(-18)};
    static const std::vector<SchemeStep> bandReject = {
        at(15, 4), wallH(20), put(kTopRight), wallV(-6), at(39, 2), wallV(6), at(38, 9), put(kBottomLeft),
        wallH(-6), put(kBottomRight), at(46, 2), wallV(-6), at(48, 4), put(kTopLeft), wallH(18),
        at(49, 4), wallV(6)};
    switch (response) {
        case filter::Response::LowPass: return lowPass;
        case filter::Response::HighPass: return highPass;
        case filter::Response::BandPass: return bandPass;
        case filter::Response::BandReject: break;
    }
    return bandReject;
}

void drawStep(Pc& pc, const SchemeStep& step) {
    switch (step.kind) {
        case SchemeStep::MoveTo: pc.console.gotoXY(step.a, step.b); break;
        case SchemeStep::Horizontal: horizontalWall(pc, step.a); break;
        case SchemeStep::Vertical: verticalWall(pc, step.a); break;
        case SchemeStep::Character: pc.console.writeChar(static_cast<std::uint8_t>(step.a)); break;
    }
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
    for (const SchemeStep& step : schemeSteps(state.response)) drawStep(pc, step);
}

void enterAttenuations(Pc& pc, DesignState& state) {
    writeHighlighted(pc, -5, 3, " ? ");
    writeTextAt(pc, 3, 17, "Max. attenuation in the  p a s s   band  (< 0 dB):");
    state.passAttenuationEntry = readReal(pc, state.anchor, -100, 0);
    writeHighlighted(pc, -5, 3, formatFixed(state.passAttenuationEntry, 5, 2));

    writeHighlighted(pc, -5, 10, " ? ");
    pc.console.gotoXY(3, 17);
    pc.console.clearToEndOfLine();
    writeText(pc, "Min. attenuation in the  s t o p   band (<" + formatFixed(state.passAttenuationEntry, 5, 2) +
                      " dB):");
    state.stopAttenuationEntry = readReal(pc, state.anchor, -100, state.passAttenuationEntry);
    writeHighlighted(pc, -5, 10, formatFixed(state.stopAttenuationEntry, 5, 2));
    pc.console.gotoXY(3, 17);
    pc.console.clearToEndOfLine();
}

}  // namespace varnel
