/*
 * Runs the band-edge entry: chooseUnit sets the frequency unit, and for active filters the part
 * units with it, layoutResponse picks screen positions by response, and enterFrequencies clears
 * old values, writes labels and reads f1 and f2, then f3 and f4 for four-edge responses. Each
 * edge's lower bound is the one before, and frequencyField maps an edge number to the field that
 * showFrequencyValues also redraws.
 */
#include "designer/requirements/frequency_entry.h"

namespace varnel {
namespace {

std::string formatFrequency(double value) { return formatFixed(value, 7, 3); }

void chooseUnit(Pc& pc, DesignState& state) {
    // These defaults stand for an active filter answered in Hz; a passive filter changes only
    // frequencyUnit, so its part units stay µF and MΩ.
    state.frequencyUnit = "Hz";
    state.capacitanceUnit = "µF";
    state.resistanceUnit = "MΩ";
    writeTextAt(pc, 17, 24, "Frequences are in ");
    if (state.filterKind == filter::FilterKind::Passive) {
        writeText(pc, "kHz or MHz ?");
        state.frequencyUnit = chooseKey(pc, 'M', 'K', 'K', 'K') == 'M' ? "MHz" : "kHz";
    } else {
        writeText(pc, "Hz or kHz ?");
        if (chooseKey(pc, 'H', 'K', 'K', 'K') == 'K') {
            state.frequencyUnit = "kHz";
            state.capacitanceUnit = "nF";
            state.resistanceUnit = "kΩ";
        }
    }
}

void writeEdgeLabels(Pc& pc, const DesignState& state, const ResponseLayout& layout) {
    writeTextAt(pc, layout.p2 - layout.p6, layout.p7, "f1");
    writeTextAt(pc, layout.p3 + layout.p6, layout.p8, "f2");
    if (!hasFourEdges(state.response)) return;
    writeTextAt(pc, layout.p4 + 3, layout.p8, "f3");
    writeTextAt(pc, layout.p5 + 3, layout.p7, "f4");
}

void clearPromptLine(Pc& pc) {
    pc.console.gotoXY(3, 17);
    pc.console.clearToEndOfLine();
}

// Asks one band edge above `lowerBound` with the given prompt and shows it in its field.
double enterEdge(Pc& pc, DesignState& state, const ResponseLayout& layout, int edge, const std::string& prompt,
                 double lowerBound) {
    writeTextAt(pc, 3, 17, prompt);
    const double value = readReal(pc, state.anchor, lowerBound, 1000);
    const FieldPosition field = frequencyField(layout, edge);
    writeHighlighted(pc, -field.column, field.row, formatFrequency(value));
    clearPromptLine(pc);
    return value;
}

}  // namespace

ResponseLayout layoutResponse(DesignState& state) {
    switch (state.response) {
        case filter::Response::LowPass:
            state.responseName = "low-pass";
            // p1 is the column of the unit label, p7 and p8 the rows of the edge fields, and p4
            // and p5 are 0 where there are only two edges; low-pass and high-pass swap p7 and p8,
            // so f1 and f2 sit on opposite rows.
            return {34, 39, 33, 0, 0, 4, 11, 2};
        case filter::Response::HighPass:
            state.responseName = "high-pass";
            return {34, 38, 33, 0, 0, 4, 2, 11};
        case filter::Response::BandPass:
            state.responseName = "band-pass";
            return {39, 38, 32, 44, 47, 4, 2, 11};
        case filter::Response::BandReject: break;
    }
    state.responseName = "band-rejct";
    return {39, 38, 32, 44, 47, 4, 11, 2};
}

FieldPosition frequencyField(const ResponseLayout& layout, int edge) {
    switch (edge) {
        // For low-pass, edge 1 is at column 39 - 2*4 = 31 on row 11 and edge 2 at column 33 + 4 =
        // 37 on row 2.
        case 1: return {layout.p2 - 2 * layout.p6, layout.p7};
        case 2: return {layout.p3 + layout.p6, layout.p8};
        case 3: return {layout.p4, layout.p8};
        // Any edge other than 1 to 3 lands on the fourth field.
        default: return {layout.p5, layout.p7};
    }
}

void showFrequencyValues(Pc& pc, const DesignState& state, const ResponseLayout& layout) {
    const int count = hasFourEdges(state.response) ? 4 : 2;
    for (int edge = 1; edge <= count; ++edge) {
        const FieldPosition field = frequencyField(layout, edge);
        writeHighlighted(pc, -field.column, field.row, formatFrequency(state.edgeEntry[edge - 1]));
    }
}

void enterFrequencies(Pc& pc, DesignState& state) {
    chooseUnit(pc, state);
    const ResponseLayout layout = layoutResponse(state);
    writeHighlighted(pc, layout.p1, 13, " [" + state.frequencyUnit + "] ");
    pc.console.gotoXY(1, 24);
    pc.console.clearToEndOfLine();
    // Blank runs wipe the values and labels of an earlier entry; the second
    // continues over the end of row 11 into row 12.
    pc.console.gotoXY(27, 2);
    blankAhead(pc, 40);
    pc.console.gotoXY(27, 11);
    blankAhead(pc, 60);
    writeEdgeLabels(pc, state, layout);

    const std::string& unit = state.frequencyUnit;
    auto& f = state.edgeEntry;
    // Each edge is bounded below by the previous one, starting at 0, and above by 1000 in the
    // chosen unit.
    f[0] = enterEdge(pc, state, layout, 1, "f1 [" + unit + "] :", 0);
    f[1] = enterEdge(pc, state, layout, 2, "f2 ( >" + formatFrequency(f[0]) + unit + "):", f[0]);
    if (hasFourEdges(state.response)) {
        f[2] = enterEdge(pc, state, layout, 3, "f3 (>" + formatFrequency(f[1]) + unit + "):", f[1]);
        f[3] = enterEdge(pc, state, layout, 4, "f4 (>" + formatFrequency(f[2]) + unit + "):", f[2]);
    }
}

}  // namespace varnel
