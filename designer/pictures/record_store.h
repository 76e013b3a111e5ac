#pragma once
// designer's hand-over of its designs: what the design on the result screen
// was made from is kept while it is shown, and its record NAME.JSON is
// stored beside the picture NAME.OBR, together with it: both or neither.

#include <filesystem>

#include "designer/flow/design_state.h"
#include "record/design_inputs.h"
#include "shared/output_files.h"

namespace varnel::record {

// The inputs of a pass's design: its requirements, the order (0 when the
// estimate was kept), the dialog's choices and the frequency unit entered.
DesignInputs shownDesign(const DesignState& state, const DesignPass& pass, const filter::PassiveOptions& options);
DesignInputs shownDesign(const DesignState& state, const DesignPass& pass, const filter::ActiveOptions& options);

// NAME.JSON for NAME.OBR.
std::filesystem::path recordPathBeside(const std::filesystem::path& picturePath);

// The record beside the picture as one output of the store: the inputs are
// designed again and written as a design record.
OutputFile designRecordOutput(const std::filesystem::path& picturePath, const DesignInputs& inputs);

}  // namespace varnel::record
