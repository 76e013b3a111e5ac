#pragma once
// The frequency unit and the band-edge frequencies, entered on the tolerance
// scheme; the layout of the edge labels and values for each response type.

#include <string>

#include "designer/flow/design_state.h"

namespace varnel {

// Screen numbers from which the positions of the unit label and of the f1..f4
// labels and value fields derive (p4, p5 for band-pass and band-reject only).
struct ResponseLayout {
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0, p5 = 0, p6 = 0, p7 = 0, p8 = 0;
};

// Sets responseName and returns the layout of the state's response type.
ResponseLayout layoutResponse(DesignState& state);

// Where each band-edge value is shown: (column, row) of f1..f4.
struct FieldPosition {
    int column = 0;
    int row = 0;
};
FieldPosition frequencyField(const ResponseLayout& layout, int edge);

// Writes the entered band edges highlighted in their value fields.
void showFrequencyValues(Pc& pc, const DesignState& state, const ResponseLayout& layout);

// Asks the unit and the band edges.
void enterFrequencies(Pc& pc, DesignState& state);

}  // namespace varnel
