#pragma once
// The design record of an active cascade: the scheme, the order, the op-amps
// and every section with its topology, target and part values, as JSON at
// full double precision. Unlike a ladder's record, which is designed again
// from its inputs, a cascade's record is read back into the very circuit it
// describes (the part values as recorded), so that a hand-edited or rounded
// set of parts is what the outputs show.

#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "record/design_record.h"
#include "varnel/filter/active/active_cascade.h"

namespace varnel::record {

// A cascade with the order it was designed for and the estimate of its scheme.
struct CascadeResult {
    filter::ActiveCascade cascade;
    filter::OrderEstimate estimate;
    int order = 0;
};

// The words the record and the report use: "inverse Chebyshev",
// "multiple-feedback", "first-order low-pass".
std::string familyWords(filter::Approximation approximation);
std::string topologyWords(filter::SectionTopology topology);
std::string shapeWords(filter::SectionShape shape);

// The record without analyses; a run that analyses adds them as "analysis".
nlohmann::ordered_json cascadeRecordOf(const filter::ActiveCascade& cascade, const filter::OrderEstimate& estimate,
                                       int order);
nlohmann::ordered_json sectionsRecordOf(const filter::ActiveCascade& cascade);

// Whether a record is a cascade's ("filter": "active cascade") rather than a
// ladder's or a Sallen-Key chain's.
bool isCascadeRecord(const nlohmann::json& record);

// The cascade of a record, or one line naming the field that is wrong.
std::variant<CascadeResult, RecordProblem> cascadeOfRecord(const nlohmann::json& record);

}  // namespace varnel::record
