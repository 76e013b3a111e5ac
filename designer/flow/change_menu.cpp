/*
 * Shows the Change menu that follows a result and lets the user enter the attenuations, the
 * frequencies or the approximation again, or quit. Each branch only edits DesignState through the
 * requirement dialogs, and the main loop then starts the next design pass from the changed state.
 * Choosing quit ends the program through endDesigner instead of returning.
 */
#include "designer/flow/change_menu.h"

#include "designer/requirements/frequency_entry.h"
#include "designer/requirements/tolerance_scheme.h"

namespace varnel {
namespace {

void writeMenu(Pc& pc) {
    pc.console.clearScreen();
    pc.console.gotoXY(3, 10);
    for (const char* line : {"Change :  Attenuation (including load impedance)",
                             "            Frequencies (including load impedance)",
                             "            Way of the aproximation (including order, load impedance",
                             "                 and configuration)", "            [quit the program: <ESC>]"}) {
        writeText(pc, line);
        pc.console.lineBreak();
    }
}

// Only the attenuations are asked again; layoutResponse places the frequency values that stay on
// screen beside the tolerance scheme.
void changeAttenuations(Pc& pc, DesignState& state) {
    const ResponseLayout layout = layoutResponse(state);
    drawToleranceScheme(pc, state);
    showFrequencyValues(pc, state, layout);
    enterAttenuations(pc, state);
}

void changeFrequencies(Pc& pc, DesignState& state) {
    drawToleranceScheme(pc, state);
    // The stored attenuations stay visible, highlighted, while only the frequencies are asked
    // again.
    writeHighlighted(pc, -5, 3, formatFixed(state.passAttenuationEntry, 5, 2));
    writeHighlighted(pc, -5, 10, formatFixed(state.stopAttenuationEntry, 5, 2));
    enterFrequencies(pc, state);
}

// Any key the chooser returns other than 'T' gives Butterworth. Order and configuration are not
// set here, because the next pass estimates and asks for them again.
void changeApproximation(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r Choose the aproctimation : Tchebychew / Butherworth");
    const bool chebyshev = chooseKey(pc, 'T', 'B', 'B', 'B') == 'T';
    state.approximation = chebyshev ? filter::Approximation::Chebyshev : filter::Approximation::Butterworth;
}

}  // namespace

void endDesigner(Pc& pc) {
    // The colours are set before clearScreen so that the cleared screen takes them.
    pc.console.textBackground(0);
    pc.console.textColor(15);
    pc.console.clearScreen();
    pc.end(0);
}

void changeMenu(Pc& pc, DesignState& state) {
    writeMenu(pc);
    // Every answer other than A, F or W, including Escape, ends the program.
    switch (chooseKey(pc, 'A', 'F', 'W', kEscape)) {
        case 'A': changeAttenuations(pc, state); break;
        case 'F': changeFrequencies(pc, state); break;
        case 'W': changeApproximation(pc, state); break;
        default: endDesigner(pc);
    }
}

}  // namespace varnel
