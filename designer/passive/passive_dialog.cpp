#include "designer/passive/passive_dialog.h"

#include <cstdio>

#include "designer/graphics/result_screens.h"
#include "designer/passive/load_adaptation.h"

namespace varnel {

std::string formatExponent(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "% .10E", value);
    return buffer;
}

void PassiveDesign(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r Source impedance ( < 10000 Ω) : ");
    state.passive.sourceImpedance = readReal(pc, state.anchor, 0, 10000);
    state.passive.loadImpedance = state.passive.sourceImpedance;
    writeText(pc, "\n\r Configuration (T / Pi) : ");
    state.passive.configuration = chooseKey(pc, 'T', 'P', 'P', 'P');
    DeriveLoadAndAdapt(state);
    if (ReportsOutputImpedance(state)) {
        writeText(pc, "Output impedance is transformed to " + formatExponent(state.passive.loadImpedance) + "Ω.");
        pc.console.lineBreak();
    }
    pc.console.clearScreen();
    pc.console.gotoXY(1, 3);
    ShowPassiveResult(pc, state);
    state.stateCode = ' ';
}

}  // namespace varnel
