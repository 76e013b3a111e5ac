#include "designer/passive/passive_dialog.h"

#include <cstdio>

#include "designer/graphics/result_screens.h"
#include "designer/pictures/record_store.h"

namespace varnel {
namespace {

filter::PassiveOptions askPassiveOptions(Pc& pc, DesignState& state) {
    filter::PassiveOptions options;
    writeText(pc, "\n\r Source impedance ( < 10000 Ω) : ");
    options.sourceOhm = readReal(pc, state.anchor, 0, 10000);
    writeText(pc, "\n\r Configuration (T / Pi) : ");
    options.form = chooseKey(pc, 'T', 'P', 'P', 'P') == 'T' ? filter::LadderForm::T : filter::LadderForm::Pi;
    return options;
}

// A Chebyshev ladder of even order ends in another resistance than it
// starts with; the Butterworth ladder of odd order needs no word on it.
bool reportsOutputImpedance(filter::Approximation approximation, int order) {
    return approximation == filter::Approximation::Chebyshev || order % 2 == 0;
}

// Entries at the edge of what the dialogs accept (a pass band of -1e-17 dB,
// an edge of 5e-324 kHz, a source of 1e-320 ohm) make the values overflow
// or vanish; such a ladder cannot be built.
void showUnrealisable(Pc& pc) {
    pc.console.clearScreen();
    writeHighlighted(pc, 12, 10, "  N o  r e a l i z a b l e  l a d d e r  for these values. ");
    writeTextAt(pc, 11, 13, "( Try to change the requirements or the source impedance. )");
    writeTextAt(pc, 26, 24, "Change requirements / Quit");
    char key;
    do key = readKeyUpper(pc);
    while (key != 'C' && key != 'Q');
    if (key == 'Q') {
        pc.console.clearScreen();
        pc.end(0);
    }
}

}  // namespace

std::string formatExponent(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "% .10E", value);
    return buffer;
}

bool PassiveDesign(Pc& pc, DesignState& state, const DesignPass& pass) {
    const filter::PassiveOptions options = askPassiveOptions(pc, state);
    const filter::Prototype prototype =
        filter::computePrototype(state.approximation, pass.order, pass.requirements.passAttenuationDb);
    const filter::Ladder ladder = filter::designLadder(pass.requirements, pass.estimate, prototype, options);
    if (!filter::isRealisable(ladder)) {
        showUnrealisable(pc);
        return false;
    }
    if (reportsOutputImpedance(state.approximation, pass.order)) {
        writeText(pc, "Output impedance is transformed to " + formatExponent(ladder.loadOhm) + "Ω.");
        pc.console.lineBreak();
    }
    pc.console.clearScreen();
    pc.console.gotoXY(1, 3);
    state.shownDesign = record::shownDesign(state, pass, options);
    ShowPassiveResult(pc, state, ladder);
    return true;
}

}  // namespace varnel
