#include "record/record_reader.h"

namespace varnel::record {

std::variant<RecordedDesign, RecordProblem> designOfRecord(const nlohmann::json& record) {
    if (isCascadeRecord(record)) {
        auto cascade = cascadeOfRecord(record);
        if (auto* problem = std::get_if<RecordProblem>(&cascade)) return std::move(*problem);
        return RecordedDesign{std::get<CascadeResult>(std::move(cascade))};
    }
    auto inputs = inputsOfRecord(record);
    if (auto* problem = std::get_if<RecordProblem>(&inputs)) return std::move(*problem);
    return RecordedDesign{std::get<DesignInputs>(std::move(inputs))};
}

}  // namespace varnel::record
