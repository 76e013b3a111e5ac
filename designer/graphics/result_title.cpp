/*
 * Builds the title text and draws it in large type. DrawResultTitle first stores the
 * approximation's name in state and then writes the text. It finally sets the colour and size that
 * the rest of the result screen is drawn in.
 */
#include "designer/graphics/result_title.h"

#include <cstdio>

#include "platform/cp437.h"

namespace varnel {

namespace {

const char* ordinalSuffix(int order) {
    switch (order) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

}  // namespace

std::string resultTitleText(const std::string& approximationName, int order, const std::string& responseName) {
    char number[16];
    // %2d pads a one-digit order with a blank, so order 5 gives " 5th"; orders 11 to 13 reach the
    // default and also take "th".
    std::snprintf(number, sizeof number, "%2d", order);
    return approximationName + number + ordinalSuffix(order) + " order " + responseName;
}

void DrawResultTitle(Pc& pc, DesignState& state, int order) {
    auto& graphics = pc.graphics;
    // Only the kEgaMonoDriver takes colour 1; every other driver takes colour 4.
    graphics.setColor(state.graphDriver == platform::kEgaMonoDriver ? 1 : 4);
    graphics.setTextStyle(2);
    graphics.setTextJustify(platform::HorizontalJustify::Centre, platform::VerticalJustify::Centre);
    graphics.setBkColor(7);
    state.approximationName = state.approximation == filter::Approximation::Chebyshev ? " Tchebychev " : " Butherworth ";
    graphics.outTextXY(312, 18, platform::toPc(resultTitleText(state.approximationName, order, state.responseName)));
    // These settings stay in force for the impedances, schematic and listing drawn after the
    // title.
    graphics.setColor(1);
    graphics.setTextStyle(1);
}

}  // namespace varnel
