#include "designer/flow/main_loop.h"

#include "designer/flow/change_menu.h"
#include "designer/flow/design_pass.h"
#include "designer/flow/title_screen.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/requirements/frequency_entry.h"
#include "designer/requirements/tolerance_scheme.h"

namespace varnel {
namespace {

void startUp(Pc& pc, DesignState& state) {
    startupCheck(pc, state);
    state.loopIndex = 0;
    pc.console.textColor(1);
    pc.console.textBackground(7);
    switchScreen(pc, state, 'A');
    state.stateCode = ' ';
    state.active.proceedAnswer = '0';
    state.sectionCount = 1;
    state.redesignPending = true;
}

void enterRequirements(Pc& pc, DesignState& state) {
    do {
        drawToleranceScheme(pc, state);
        enterAttenuations(pc, state);
        enterFrequencies(pc, state);
        proceedOrRepeat(pc, state);
    } while (state.stateCode != 'P');
}

}  // namespace

void runDesigner(Pc& pc, DesignState& state) {
    startUp(pc, state);
    do showTitleScreen(pc, state);
    while (state.stateCode != 'P');
    enterRequirements(pc, state);
    for (;;) {
        runDesignPass(pc, state);
        if (state.stateCode == 'K') endDesigner(pc);
    }
}

}  // namespace varnel
