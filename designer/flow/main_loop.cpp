/*
 * Runs designer as a state machine: each step function shows its screens, changes DesignState and
 * returns the next Step. The loop never returns by itself, so the program ends inside a step,
 * through endDesigner or a fatal report. After the first requirements, the steps cycle through
 * design pass, closing prompt and change menu.
 */
#include "designer/flow/main_loop.h"

#include "designer/flow/change_menu.h"
#include "designer/flow/design_pass.h"
#include "designer/flow/title_screen.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/requirements/frequency_entry.h"
#include "designer/requirements/tolerance_scheme.h"

namespace varnel {
namespace {

// The steps of a run, from the title screen to the end.
enum class Step { Title, Requirements, DesignPass, ClosingPrompt, ChangeMenu };

// Graphics detection and picture allocation come first; switchScreen 'A' then leaves a cleared
// text screen in the chosen colours.
void startUp(Pc& pc, DesignState& state) {
    startupCheck(pc, state);
    pc.console.textColor(1);
    pc.console.textBackground(7);
    switchScreen(pc, state, 'A');
}

Step titleStep(Pc& pc, DesignState& state) {
    return showTitleScreen(pc, state) == ProceedAnswer::Proceed ? Step::Requirements : Step::Title;
}

Step requirementsStep(Pc& pc, DesignState& state) {
    drawToleranceScheme(pc, state);
    enterAttenuations(pc, state);
    enterFrequencies(pc, state);
    // Repeat draws the scheme again and asks both entries anew.
    return proceedOrRepeat(pc) == ProceedAnswer::Proceed ? Step::DesignPass : Step::Requirements;
}

// An active design without solution starts the next pass at once; a ladder
// that cannot be built leads to changing the requirements.
Step designStep(Pc& pc, DesignState& state) {
    // A passive ladder that cannot be built falls through to the Change menu.
    switch (runDesignPass(pc, state)) {
        case PassEnd::ResultShown: return Step::ClosingPrompt;
        case PassEnd::NoSolution: return Step::DesignPass;
        case PassEnd::Unrealisable: break;
    }
    return Step::ChangeMenu;
}

Step closingStep(Pc& pc, DesignState& state) {
    const ClosingChoice choice = closingPrompt(pc, state);
    // Text mode comes back only after closingPrompt, because Save captures the picture from the
    // graphics screen.
    switchScreen(pc, state, 'A');
    if (choice == ClosingChoice::Quit) endDesigner(pc);
    return Step::ChangeMenu;
}

Step changeStep(Pc& pc, DesignState& state) {
    // changeMenu returns only for A, F or W, so the next pass re-estimates the order from the
    // changed entries.
    changeMenu(pc, state);
    return Step::DesignPass;
}

}  // namespace

void runDesigner(Pc& pc, DesignState& state) {
    startUp(pc, state);
    Step step = Step::Title;
    for (;;) {
        switch (step) {
            case Step::Title: step = titleStep(pc, state); break;
            case Step::Requirements: step = requirementsStep(pc, state); break;
            case Step::DesignPass: step = designStep(pc, state); break;
            case Step::ClosingPrompt: step = closingStep(pc, state); break;
            case Step::ChangeMenu: step = changeStep(pc, state); break;
        }
    }
}

}  // namespace varnel
