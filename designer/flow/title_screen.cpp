/*
 * Draws the title screen and asks the three basic choices: filter kind, approximation and response
 * type. The upper half is drawn in text colours and holds a banner and the version line; the lower
 * half, from row 13 down, is filled in another attribute and holds the questions. The answers are
 * written into DesignState, and each answer is echoed highlighted on its row. proceedOrRepeat ends
 * the screen and is also used by the requirements step.
 */
#include "designer/flow/title_screen.h"

#include <string>

namespace varnel {
namespace {

// Compared against the detected graphics driver to pick text colours that stay readable on that
// adapter.
constexpr int kEgaMonochrome = 5;
constexpr char kBoxLine = static_cast<char>(196);

// Each banner row is 31 cells wide from column 23: blank, 29 glyphs and blank; the middle row is 1
// + 1 + 7 + 11 + 9 + 1 + 1 = 31.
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
    // The fill starts at row 13, where showTitleScreen puts the cursor for the questions.
    for (int row = 13; row <= platform::TextConsole::kRows; ++row)
        for (int column = 1; column <= platform::TextConsole::kColumns; ++column)
            pc.console.putCell(column, row, platform::Cell{' ', 0x70});
}

void drawUpperHalf(Pc& pc, DesignState& state) {
    // On the monochrome adapter, the colour texts 15 and 10 are drawn in 0 instead.
    const bool monochrome = state.graphDriver == kEgaMonochrome;
    pc.console.textBackground(3);
    pc.console.textColor(0);
    pc.console.clearScreen();
    pc.console.lineBreak();
    writeRule(pc, kBoxLine);
    drawBanner(pc);
    // The picture file name is cleared each time the title screen is drawn, including after
    // Repeat.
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
    // Any key other than 'A' counts as passive.
    const bool active = chooseKey(pc, 'A', 'P', 'P', 'P') == 'A';
    state.filterKind = active ? filter::FilterKind::Active : filter::FilterKind::Passive;
    writeHighlighted(pc, 25, 14, active ? " active " : " passive ");
}

void chooseApproximation(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r choose aproximation : Tchebychev / Butherworth");
    const char key = chooseKey(pc, 'T', 'B', 'B', 'B');
    state.approximation = key == 'T' ? filter::Approximation::Chebyshev : filter::Approximation::Butterworth;
    // The name keeps its surrounding spaces, exactly as it is echoed at column 23, row 16.
    state.approximationName = key == 'T' ? " Tchebychev " : " Butherworth ";
    writeHighlighted(pc, 23, 16, state.approximationName);
}

const char* responseAnswer(filter::Response response) {
    switch (response) {
        case filter::Response::LowPass: return " low-pass ";
        case filter::Response::HighPass: return " high-pass ";
        case filter::Response::BandPass: return " band-pass ";
        // Band-reject returns after the switch so that every path of the function returns a text.
        case filter::Response::BandReject: break;
    }
    return " band-reject ";
}

// L and H choose low- and high-pass; B leads to P (band-pass) or R
// (band-reject), which passive filters alone offer.
void chooseResponseType(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r Freq. characteristic : LP / HP ");
    filter::Response response = filter::Response::LowPass;
    char key;
    // Only passive filters offer the band types; a first key 'B' then needs a second key, P or R.
    if (state.filterKind == filter::FilterKind::Passive) {
        writeText(pc, "/ BP / BR");
        key = chooseKey(pc, 'L', 'H', 'B', 'B');
        if (key == 'B')
            response = chooseKey(pc, 'P', 'R', 'R', 'R') == 'P' ? filter::Response::BandPass
                                                                : filter::Response::BandReject;
    } else {
        // For an active filter the response stays low-pass unless the key is 'H'.
        key = chooseKey(pc, 'L', 'H', 'H', 'H');
    }
    // For a passive band choice the key is 'B', so this line never overrides it.
    if (key == 'H') response = filter::Response::HighPass;
    state.response = response;
    writeHighlighted(pc, 24, 18, responseAnswer(response));
}

}  // namespace

ProceedAnswer proceedOrRepeat(Pc& pc) {
    writeTextAt(pc, 30, 24, "Proceed / Repeat");
    char key;
    // Keys other than P and R are read and ignored.
    do key = readKeyUpper(pc);
    while (key != 'P' && key != 'R');
    // The carriage return moves to the prompt's line, so deleteLine removes the prompt itself.
    writeText(pc, "\r");
    pc.console.deleteLine();
    return key == 'P' ? ProceedAnswer::Proceed : ProceedAnswer::Repeat;
}

ProceedAnswer showTitleScreen(Pc& pc, DesignState& state) {
    // The answers land on rows 14, 16 and 18 of the lower half, which must be filled before the
    // questions are drawn.
    drawUpperHalf(pc, state);
    pc.console.gotoXY(1, 13);
    pc.console.textBackground(7);
    pc.console.textColor(0);
    fillLowerHalf(pc);
    chooseFilterKind(pc, state);
    chooseApproximation(pc, state);
    chooseResponseType(pc, state);
    return proceedOrRepeat(pc);
}

}  // namespace varnel
