#include "designer/flow/design_pass.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "designer/active/active_dialog.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/passive/passive_dialog.h"
#include "designer/pictures/store_picture.h"

namespace varnel {
namespace {

// How an active filter's order splits into op-amp sections.
const char* sectionHint(const DesignState& state, int order) {
    if (state.filterKind != filter::FilterKind::Active) return "";
    switch (order) {
        case 4: return " (2 + 2)";
        case 5: return " (3 + 2)";
        case 6: return " (2 + 2 + 2)";
        default: return "";
    }
}

// An active filter has no equations below order 2.
int smallestOrder(const DesignState& state) {
    return state.filterKind == filter::FilterKind::Active ? filter::kLowestActiveOrder : filter::kLowestPassiveOrder;
}

int askDesiredOrder(Pc& pc, DesignState& state) {
    const int maxOrder = maxOrderOf(state.filterKind);
    writeText(pc, "\n\n\r Desired order (max. " + std::to_string(maxOrder) + ") : ");
    // Halves round away from zero; an entry that rounds outside the orders
    // this filter kind offers is refused like any number out of range.
    const double entry = readRealWhere(pc, state.anchor, 0, maxOrder + 1, [&](double value) {
        const long order = std::lround(value);
        return order >= smallestOrder(state) && order <= maxOrder;
    });
    return static_cast<int>(std::lround(entry));
}

// The edges as the design used them: an outer band edge moved for geometric
// symmetry stays moved for the screens and the next pass.
void adoptMovedEdges(DesignState& state, const filter::Requirements& requirements,
                     const filter::OrderEstimate& estimate) {
    const Real hertz = hertzPerUnit(state.frequencyUnit);
    for (int k = 0; k < 4; ++k)
        if (estimate.edgeHz[k] != requirements.edgeHz[k]) state.edgeEntry[k] = estimate.edgeHz[k] / hertz;
}

}  // namespace

int chooseOrder(Pc& pc, DesignState& state, int estimatedOrder) {
    const int maxOrder = maxOrderOf(state.filterKind);
    if (estimatedOrder > maxOrder) {
        writeText(pc, "Calculated order is " + std::to_string(estimatedOrder) + ";");
        writeText(pc, " it is difficult to construct the order grater then " + std::to_string(maxOrder) + ".");
        pc.console.lineBreak();
        return askDesiredOrder(pc, state);
    }
    writeText(pc, "\n\r The order is ");
    char number[16];
    std::snprintf(number, sizeof number, "%2d", estimatedOrder);
    writeText(pc, number);
    writeText(pc, sectionHint(state, estimatedOrder));
    writeText(pc, "; do you want change it ?");
    if (chooseKey(pc, 'A', 'N', 'N', 'N') == 'A') return askDesiredOrder(pc, state);
    return estimatedOrder;
}

PassEnd runDesignPass(Pc& pc, DesignState& state) {
    pc.console.clearScreen();
    const filter::Requirements requirements = requirementsOf(state);
    const filter::OrderEstimate estimate = filter::estimateOrder(requirements);
    adoptMovedEdges(state, requirements, estimate);
    const DesignPass pass{requirements, estimate, chooseOrder(pc, state, estimate.order)};
    if (state.filterKind == filter::FilterKind::Passive)
        return PassiveDesign(pc, state, pass) ? PassEnd::ResultShown : PassEnd::Unrealisable;
    return ActiveDesign(pc, state, pass) ? PassEnd::ResultShown : PassEnd::NoSolution;
}

ClosingChoice closingPrompt(Pc& pc, DesignState& state) {
    showStatus(pc, "Save on disk / Change requirements / Quit");
    switch (chooseKey(pc, 'S', 'C', 'Q', 'Q')) {
        case 'S':
            clearStatus(pc);
            saveScreen(pc, state);
            storePicture(pc, state);
            return ClosingChoice::Save;
        case 'C': return ClosingChoice::Change;
        default: return ClosingChoice::Quit;
    }
}

}  // namespace varnel
