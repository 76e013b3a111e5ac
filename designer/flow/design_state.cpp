/*
 * Turns the entries that DesignState keeps into the filter library's Requirements, and answers the
 * small questions about a filter choice that the dialogs share.
 */
#include "designer/flow/design_state.h"

namespace varnel {

int maxOrderOf(filter::FilterKind kind) {
    return kind == filter::FilterKind::Active ? filter::kHighestActiveOrder : filter::kHighestPassiveOrder;
}

Real hertzPerUnit(const std::string& frequencyUnit) {
    // A unit text other than "kHz" or "MHz" counts as hertz.
    if (frequencyUnit == "kHz") return 1e3;
    if (frequencyUnit == "MHz") return 1e6;
    return 1;
}

bool hasFourEdges(filter::Response response) {
    return response == filter::Response::BandPass || response == filter::Response::BandReject;
}

filter::Requirements requirementsOf(const DesignState& state) {
    filter::Requirements requirements;
    requirements.kind = state.filterKind;
    requirements.approximation = state.approximation;
    requirements.response = state.response;
    requirements.passAttenuationDb = state.passAttenuationEntry;
    requirements.stopAttenuationDb = state.stopAttenuationEntry;
    const Real hertz = hertzPerUnit(state.frequencyUnit);
    // Low- and high-pass copy only f1 and f2; for example 2.5 with unit "kHz" becomes 2500 Hz.
    // edgeHz[2..3] keep the values of a default Requirements.
    const int edges = hasFourEdges(state.response) ? 4 : 2;
    for (int k = 0; k < edges; ++k) requirements.edgeHz[k] = state.edgeEntry[k] * hertz;
    return requirements;
}

}  // namespace varnel
