/*
 * Turns the design on the result screen into the JSON record kept beside its picture. inputsOf
 * gathers requirements, order and unit, each shownDesign overload adds its dialog's options, and
 * designRecordOutput designs the inputs again and wraps the record text as an output named after
 * the record file.
 */
#include "designer/pictures/record_store.h"

#include <string>

#include "record/design_record.h"

namespace varnel::record {
namespace {

DesignInputs inputsOf(const DesignState& state, const DesignPass& pass) {
    DesignInputs inputs;
    inputs.requirements = pass.requirements;
    // An order equal to the estimate is kept as 0: estimate 5 with order 5 gives 0, with order 6
    // gives 6.
    inputs.options.order = pass.order == pass.estimate.order ? 0 : pass.order;
    // A unit name that frequencyUnitNamed does not know falls back to kHz.
    inputs.frequencyUnit = frequencyUnitNamed(state.frequencyUnit).value_or(FrequencyUnit::kHz);
    return inputs;
}

}  // namespace

DesignInputs shownDesign(const DesignState& state, const DesignPass& pass, const filter::PassiveOptions& options) {
    DesignInputs inputs = inputsOf(state, pass);
    inputs.options.passive = options;
    return inputs;
}

DesignInputs shownDesign(const DesignState& state, const DesignPass& pass, const filter::ActiveOptions& options) {
    DesignInputs inputs = inputsOf(state, pass);
    inputs.options.active = options;
    return inputs;
}

std::filesystem::path recordPathBeside(const std::filesystem::path& picturePath) {
    return std::filesystem::path(picturePath).replace_extension(".JSON");
}

OutputFile designRecordOutput(const std::filesystem::path& picturePath, const DesignInputs& inputs) {
    const std::filesystem::path path = recordPathBeside(picturePath);
    return {path, bytesProducer(recordText(inputs, filter::design(inputs.requirements, inputs.options))),
            path.filename().string()};
}

}  // namespace varnel::record
