#pragma once
// The analysis in the readable report and in the design record. Losses are
// given as the requirements are entered: negative dB, -1 dB meaning 1 dB of
// loss; a margin is positive where the limit is met.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "record/element_list.h"
#include "tools/varnel_design/analysis_run.h"

namespace varnel::tools {

// The scheme check's lines, which end every report.
std::string schemeCheckReport(const filter::Design& design, const filter::SchemeCheck& check);

// The report's lines after the design's: the scheme check, the standard
// values and their check, the yield.
std::string analysisReport(const filter::Design& design, const DesignAnalysis& analysis);

// The record's "analysis" member.
nlohmann::ordered_json analysisRecord(const filter::Design& design, const DesignAnalysis& analysis);
// A scheme check in a record, losses as entered (negative dB): the same
// fields for every circuit.
nlohmann::ordered_json schemeCheckRecord(const filter::SchemeCheck& check);

// The warning of a chosen order whose exact values miss the design's own
// scheme, on standard error (nothing when the check passes).
void warnOfMissedScheme(int order, const filter::SchemeCheck& check);

// "exact", the series ("E24") or "fitted E24": the values the outputs give.
std::string valuesName(const DesignAnalysis& analysis);

// The elements of the design's ladder or chain, named as on the result screen.
std::vector<record::NamedElement> elementsOf(const filter::Design& design);

}  // namespace varnel::tools
