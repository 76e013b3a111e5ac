#include "designer/flow/design_pass.h"

#include <cmath>
#include <string>

#include "designer/active/active_dialog.h"
#include "designer/active/section_equations.h"
#include "designer/approximation/order_estimation.h"
#include "designer/approximation/prototype_values.h"
#include "designer/flow/change_menu.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/passive/passive_dialog.h"
#include "designer/pictures/store_picture.h"

namespace varnel {
namespace {

// How an active filter's order splits into op-amp sections.
const char* sectionHint(const DesignState& state) {
    if (state.filterKind != 'A') return "";
    switch (state.order) {
        case 4: return " (2 + 2)";
        case 5: return " (3 + 2)";
        case 6: return " (2 + 2 + 2)";
        default: return "";
    }
}

// An active filter has no equations below order 2.
int smallestOrder(const DesignState& state) { return state.filterKind == 'A' ? 2 : 1; }

void askDesiredOrder(Pc& pc, DesignState& state) {
    writeText(pc, "\n\n\r Desired order (max. " + std::to_string(state.maxOrder) + ") : ");
    // Halves round away from zero; an entry that rounds outside the orders
    // this filter kind offers is refused like any number out of range.
    state.scratchValue = readRealWhere(pc, state.anchor, 0, state.maxOrder + 1, [&](double value) {
        const long order = std::lround(value);
        return order >= smallestOrder(state) && order <= state.maxOrder;
    });
    state.order = static_cast<int>(std::lround(state.scratchValue));
}

void computePrototype(DesignState& state) {
    if (state.approximation == 'C')
        ChebyshevPrototype(state);
    else
        ButterworthPrototype(state);
}

void closingPrompt(Pc& pc, DesignState& state) {
    showStatus(pc, "Save on disk / Change requirements / Quit");
    switch (chooseKey(pc, 'S', 'C', 'Q', 'Q')) {
        case 'S': state.stateCode = 'N'; break;
        case 'C': state.stateCode = 'Z'; break;
        default: state.stateCode = 'K'; break;
    }
    if (state.stateCode == 'N') {
        clearStatus(pc);
        saveScreen(pc, state);
        storePicture(pc, state);
        state.stateCode = 'Z';
    }
    switchScreen(pc, state, 'A');
    if (state.stateCode == 'Z') changeMenu(pc, state);
}

}  // namespace

void orderDialog(Pc& pc, DesignState& state) {
    if (state.order > state.maxOrder) {
        writeText(pc, "Calculated order is " + std::to_string(state.order) + ";");
        writeText(pc, " it is difficult to construct the order grater then " + std::to_string(state.maxOrder) + ".");
        pc.console.lineBreak();
        state.stateCode = 'A';
    } else {
        writeText(pc, "\n\r The order is ");
        writeText(pc, (state.order < 10 ? " " : "") + std::to_string(state.order));
        writeText(pc, sectionHint(state));
        writeText(pc, "; do you want change it ?");
        state.stateCode = chooseKey(pc, 'A', 'N', 'N', 'N');
    }
    if (state.stateCode == 'A') askDesiredOrder(pc, state);
}

void runDesignPass(Pc& pc, DesignState& state) {
    pc.console.clearScreen();
    state.passAttenuation = -state.passAttenuationEntry;
    state.stopAttenuation = -state.stopAttenuationEntry;
    state.order = EstimateOrder(state);
    orderDialog(pc, state);
    // Set for every order, so that a pass after an unsolved one never keeps
    // the section count of the earlier order.
    if (state.filterKind == 'A') state.sectionCount = SectionCountForOrder(state.order);
    computePrototype(state);
    if (state.filterKind == 'P')
        PassiveDesign(pc, state);
    else
        ActiveDesign(pc, state);
    if (state.redesignPending) return;
    closingPrompt(pc, state);
    state.sectionCount = 1;
}

}  // namespace varnel
