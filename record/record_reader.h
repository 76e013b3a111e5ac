#pragma once
// The one reader of a design record, whoever hands it over: a record file
// (--from), the studio's request, a script. A cascade's record gives its
// cascade as recorded; a ladder's or a Sallen-Key chain's gives the inputs
// it was designed from.

#include <variant>

#include <nlohmann/json.hpp>

#include "record/cascade_record.h"
#include "record/design_inputs.h"
#include "record/design_record.h"

namespace varnel::record {

using RecordedDesign = std::variant<DesignInputs, CascadeResult>;

// The design of a record, or one line naming the field that is wrong.
std::variant<RecordedDesign, RecordProblem> designOfRecord(const nlohmann::json& record);

}  // namespace varnel::record
