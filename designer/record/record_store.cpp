/*
 * Gathers the inputs of the shown design and writes their JSON record beside a picture. inputsOf
 * and the shownDesign overloads collect requirements, order, unit and dialog options, and
 * storeDesignRecord designs those inputs again and stores the record text directly through
 * storeFileSafely.
 */
#include "designer/record/record_store.h"

#include <string>

#include "designer/record/design_record.h"

namespace varnel::record {
namespace {

DesignInputs inputsOf(const DesignState& state, const DesignPass& pass) {
    DesignInputs inputs;
    inputs.requirements = pass.requirements;
    // An order equal to the estimate is recorded as 0, meaning the estimate was kept.
    inputs.options.order = pass.order == pass.estimate.order ? 0 : pass.order;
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

StoreOutcome storeDesignRecord(const std::filesystem::path& picturePath, const DesignInputs& inputs) {
    const std::string text = recordText(inputs, filter::design(inputs.requirements, inputs.options));
    const std::filesystem::path path = recordPathBeside(picturePath);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    StoreOutcome outcome = storeFileSafely(path, std::span(bytes, text.size()));
    // A failed store's reason gets the record's file name in front, as "NAME.JSON: " then the
    // reason, so the message says which file failed.
    if (!outcome.stored) outcome.reason = path.filename().string() + ": " + outcome.reason;
    return outcome;
}

}  // namespace varnel::record
