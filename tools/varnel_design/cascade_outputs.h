#pragma once
// The outputs of an active cascade: the report, the design record, the SPICE
// netlist (op-amps ideal, or the single-pole model of the cascade's GBW) and
// the parts list, each from the cascade and its analysis; each format in a
// file of its own (the report in cascade_outputs.cpp, cascade_json.cpp,
// cascade_netlist.cpp, cascade_parts.cpp).

#include <optional>
#include <string>
#include <vector>

#include "varnel/filter/analysis/cascade_analysis.h"
#include "varnel/filter/analysis/sensitivity.h"
#include "varnel/filter/analysis/standard_fit.h"
#include "tools/varnel_design/analysis_request.h"
#include "tools/varnel_design/cascade_noise_outputs.h"
#include "tools/varnel_design/time_outputs.h"

namespace varnel::tools {

struct CascadeAnalysis {
    filter::SchemeCheck exact;
    std::optional<filter::SeriesByKind> series;
    std::optional<filter::ActiveCascade> standard;  // every part rounded to the series
    std::optional<filter::SchemeCheck> standardCheck;
    // --fit: the standard values with the best margin, which the outputs
    // then take; the yield of nearest rounding beside theirs.
    std::optional<filter::StandardFit<filter::ActiveCascade>> fitted;
    std::optional<filter::YieldReport> nearestYield;
    std::optional<ToleranceRequest> toleranceRequest;
    std::optional<filter::YieldReport> yield;  // on the values built (see CascadeDesign::built)
    // Lossy capacitors (--q C=.., --esr C=..) on the values built, and their check.
    std::optional<filter::PartQuality> quality;
    std::optional<filter::SchemeCheck> lossyCheck;
    // Of the values built (lossless), as a ladder's: every part's effect per
    // +1 %, and the worst-case corners at the tolerances when a yield was asked.
    filter::Sensitivities sensitivity;
    std::optional<filter::WorstCase> worstCase;
    std::optional<CascadeNoise> noise;  // of the values built, when asked for
    // With --plot-time: the step response of every set of values.
    std::vector<StepOfValues> steps;
};

struct CascadeDesign {
    filter::OrderEstimate estimate;
    int order = 0;
    filter::ActiveCascade cascade;
    std::optional<CascadeAnalysis> analysis;  // when asked for
    // The values the netlist and parts list give: the standard ones when
    // asked, the fitted ones with --fit.
    const filter::ActiveCascade& built() const {
        if (analysis && analysis->fitted) return analysis->fitted->fitted;
        return analysis && analysis->standard ? *analysis->standard : cascade;
    }
};

std::string cascadeReport(const CascadeDesign& design);
std::string cascadeRecord(const CascadeDesign& design);
// With `quality`, every capacitor's losses written in as for a ladder's
// (spice_netlist.h); with `noise`, the op-amps' noise sources.
std::string cascadeNetlist(const filter::ActiveCascade& cascade, const std::optional<filter::PartQuality>& quality = {},
                           const CascadeNoise* noise = nullptr);
std::string cascadePartsList(const filter::ActiveCascade& cascade);

// The warning lines of the report: resistors out of range, a short GBW or
// slew rate.
std::vector<std::string> cascadeWarnings(const filter::ActiveCascade& cascade);

// "multiple-feedback band-pass", "Tow-Thomas notch".
std::string sectionWords(const filter::ActiveSection& section);

// The designator of a part: its name with the section number, "R1.3"; and
// every part's in the order of the parts' values (part_values.h).
std::string designatorOf(const filter::SectionPart& part, std::size_t section);
std::vector<std::string> designatorsOf(const filter::ActiveCascade& cascade);
// "exact", "E24", "fitted E24": the values the analyses were run on.
std::string valuesName(const CascadeAnalysis& a);

}  // namespace varnel::tools
