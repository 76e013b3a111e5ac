#pragma once
// What the studio is asked to design, read from a request's JSON: the
// options as varnel-design reads them from its command line, or a design
// record as --from reads it. The one place that turns a body into a request.

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "record/cascade_record.h"
#include "tools/varnel_design/request.h"

namespace varnel::web {

struct Refusal {
    std::string text;   // one line
    std::string field;  // the option or field it is about; empty for the body
};

struct DesignRequest {
    tools::Request request;  // inputs, analysis, cascade options
    std::optional<record::CascadeResult> recordedCascade;  // a cascade's record: its parts as recorded
};

std::variant<DesignRequest, Refusal> designRequestOf(const nlohmann::json& body);

}  // namespace varnel::web
