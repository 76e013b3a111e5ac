#pragma once
// What designer's dialogs remember between their screens: the filter choice,
// the requirements as entered, the prompt anchor, the graphics mode and the
// copies of the result picture, and the picture file name. Everything a
// design computes comes from the filter library and lives only as long as the
// design pass that shows it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "record/design_inputs.h"
#include "varnel/filter/design.h"
#include "shared/console_ops.h"

namespace varnel {

using Real = double;

// The current drawing point of the schematic primitives and value labels.
struct PenPosition {
    int x = 0;
    int y = 0;
};

// Copies of the result picture without its status line: x 18..620, rows
// 0..200 and 201..400, in the adapter's image format.
struct PictureBuffers {
    std::vector<std::uint8_t> upperPicture;
    std::vector<std::uint8_t> lowerPicture;
    int pictureSplitRow = 200;
};

struct DesignState {
    // The choices of the title screen and the Change menu.
    filter::FilterKind filterKind = filter::FilterKind::Passive;
    filter::Approximation approximation = filter::Approximation::Chebyshev;
    filter::Response response = filter::Response::LowPass;

    // The requirements as entered: attenuations in dB (negative) and the band
    // edges f1..f4 in frequencyUnit. A design that moves an outer band edge
    // for geometric symmetry leaves it moved here, as the screens show it.
    Real passAttenuationEntry = 0;
    Real stopAttenuationEntry = 0;
    std::array<Real, 4> edgeEntry{};
    std::string frequencyUnit = "Hz";    // UTF-8: "Hz", "kHz", "MHz"
    std::string resistanceUnit = "MΩ";   // UTF-8: the unit typed values of resistors are in
    std::string capacitanceUnit = "µF";  // UTF-8: the unit typed values of capacitors are in
    std::string responseName;
    std::string approximationName;

    // The answer letter of the store dialog's questions.
    char stateCode = ' ';

    PromptAnchor anchor;
    PenPosition pen;
    int graphDriver = 0;
    int graphMode = 0;
    PictureBuffers pictures;
    std::string pictureFileName;
    // What the design on the result screen was made from, for the design
    // record stored beside its picture.
    record::DesignInputs shownDesign;
};

// What a design pass has settled before its synthesis dialog; it lives only
// as long as the pass.
struct DesignPass {
    filter::Requirements requirements;
    filter::OrderEstimate estimate;
    int order = 0;  // as estimated or as the user chose it
};

// The largest order each filter kind offers.
int maxOrderOf(filter::FilterKind kind);

// Hertz per unit of a frequency unit text: "Hz", "kHz" or "MHz".
Real hertzPerUnit(const std::string& frequencyUnit);

bool hasFourEdges(filter::Response response);

// The requirements of the entries, band edges in hertz.
filter::Requirements requirementsOf(const DesignState& state);

}  // namespace varnel
