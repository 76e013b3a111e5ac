#include "designer/flow/title_screen.h"

#include <string>

namespace varnel {
namespace {

constexpr int kEgaMonochrome = 5;
constexpr char kBoxLine = static_cast<char>(196);

void drawBanner(Pc& pc) {
    const std::string blank = " ";
    pc.console.gotoXY(23, 4);
    pc.console.write(blank + std::string(29, '\x1F') + blank);
    pc.console.gotoXY(23, 5);
    pc.console.write(blank + "\x10" + std::string(7, ' ') + "V A R N E L" + std::string(9, ' ') + "\x11" + blank);
    pc.console.gotoXY(23, 6);
    pc.console.write(blank + std::string(29, '\x1E') + blank);
}

// The lower half is filled straight into the screen memory, leaving the cursor.
void fillLowerHalf(Pc& pc) {
    for (int row = 13; row <= platform::TextConsole::kRows; ++row)
        for (int column = 1; column <= platform::TextConsole::kColumns; ++column)
            pc.console.putCell(column, row, platform::Cell{' ', 0x70});
}

void drawUpperHalf(Pc& pc, DesignState& state) {
    const bool monochrome = state.graphDriver == kEgaMonochrome;
    pc.console.textBackground(3);
    pc.console.textColor(0);
    pc.console.clearScreen();
    pc.console.lineBreak();
    writeRule(pc, kBoxLine);
    drawBanner(pc);
    state.pictureFileName.clear();
    pc.console.textColor(monochrome ? 0 : 15);
    writeTextAt(pc, 10, 8, "( program for design passive and active filters, V ");
    writeText(pc, "1.10");
    writeText(pc, " )");
    pc.console.lineBreak();
    pc.console.textColor(monochrome ? 0 : 10);
    writeTextAt(pc, 26, 10, "filter synthesis program");
    pc.console.lineBreak();
    pc.console.textColor(0);
    writeRule(pc, kBoxLine);
}

void chooseFilterKind(Pc& pc, DesignState& state) {
    writeTextAt(pc, 2, 14, "Choose type of filter : Active / Passive");
    state.filterKind = chooseKey(pc, 'A', 'P', 'P', 'P');
    writeHighlighted(pc, 25, 14, state.filterKind == 'A' ? " active " : " passive ");
}

void chooseApproximation(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r choose aproximation : Tchebychev / Butherworth");
    const char key = chooseKey(pc, 'T', 'B', 'B', 'B');
    state.approximation = key == 'T' ? 'C' : 'B';
    state.approximationName = key == 'T' ? " Tchebychev " : " Butherworth ";
    writeHighlighted(pc, 23, 16, state.approximationName);
}

const char* responseAnswer(ResponseType type) {
    switch (type) {
        case 'D': return " low-pass ";
        case 'H': return " high-pass ";
        case 'P': return " band-pass ";
        default: return " band-reject ";
    }
}

void chooseResponseType(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r Freq. characteristic : LP / HP ");
    char key;
    if (state.filterKind == 'P') {
        writeText(pc, "/ BP / BR");
        key = chooseKey(pc, 'L', 'H', 'B', 'B');
        if (key == 'B') key = chooseKey(pc, 'P', 'R', 'R', 'R') == 'P' ? 'P' : 'Z';
    } else {
        key = chooseKey(pc, 'L', 'H', 'H', 'H');
    }
    state.responseType = key == 'L' ? 'D' : key;
    writeHighlighted(pc, 24, 18, responseAnswer(state.responseType));
}

}  // namespace

void proceedOrRepeat(Pc& pc, DesignState& state) {
    writeTextAt(pc, 30, 24, "Proceed / Repeat");
    char key;
    do key = readKeyUpper(pc);
    while (key != 'P' && key != 'R');
    state.stateCode = key == 'P' ? 'P' : 'O';
    writeText(pc, "\r");
    pc.console.deleteLine();
}

void showTitleScreen(Pc& pc, DesignState& state) {
    drawUpperHalf(pc, state);
    pc.console.gotoXY(1, 13);
    pc.console.textBackground(7);
    pc.console.textColor(0);
    fillLowerHalf(pc);
    chooseFilterKind(pc, state);
    chooseApproximation(pc, state);
    chooseResponseType(pc, state);
    proceedOrRepeat(pc, state);
    state.maxOrder = state.filterKind == 'A' ? 6 : 10;
}

}  // namespace varnel
