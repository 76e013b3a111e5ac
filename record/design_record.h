#pragma once
// The design record: a design written out as JSON at full double precision,
// for other programs to read and for varnel-design to take back in. It holds
// what the design was made from (requirements and choices) and everything
// the design stages computed (order estimate, prototype, elements, Rin,
// Rout, gain). Taking a record back in reads only what the design was made
// from and designs it again.

#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "record/design_inputs.h"

namespace varnel::record {

constexpr const char* kRecordFormat = "varnel-design-record";
constexpr int kRecordVersion = 1;

// The record of a finished design; a design without a solution has none.
nlohmann::ordered_json recordOf(const DesignInputs& inputs, const filter::Design& design);

// The record as text, one field a line, ending with a line feed.
std::string recordText(const DesignInputs& inputs, const filter::Design& design);

struct RecordProblem {
    std::string reason;  // one line, naming the field
};

// The inputs of a record, checked against designer's limits.
std::variant<DesignInputs, RecordProblem> inputsOfRecord(const nlohmann::json& record);
std::variant<DesignInputs, RecordProblem> inputsOfRecordText(const std::string& text);

}  // namespace varnel::record
