#pragma once
// The analysis of a design as asked for on the command line: the scheme
// check of the exact values, the standard values and their check, and the
// tolerance yield (on the standard values when a series is asked for).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "varnel/filter/analysis.h"
#include "tools/varnel_design/analysis_request.h"

namespace varnel::tools {

struct StandardValues {
    filter::SeriesByKind series;
    filter::Design design;  // the design with every part rounded to the series
    filter::SchemeCheck check;
};

// The standard values chosen for the best margin against the scheme, beside
// nearest rounding (StandardValues), with the yield of nearest rounding
// when a tolerance run is asked for (the run itself is on the fitted values).
struct FittedValues {
    filter::Design design;
    filter::SchemeCheck check;
    filter::FitSearch search = filter::FitSearch::Exhaustive;
    double marginDb = 0;
    double nearestMarginDb = 0;
    std::size_t combinations = 0;
    std::string searchWords;  // how the search went, for the report
    filter::FitEnd end = filter::FitEnd::Complete;
    std::optional<filter::YieldReport> nearestYield;
};

// The sensitivities of the values built; the worst-case corners at the
// tolerances when a tolerance run is asked for.
struct PartSensitivities {
    filter::Sensitivities sensitivities;
    std::optional<filter::WorstCase> worstCase;
};

// The values built with lossy parts (a ladder only): the loss at the
// reference frequency, the pass band's least and worst loss and the check.
struct LossyResponse {
    filter::PartQuality quality;
    double referenceHz = 0;
    filter::LossyLadder ladder;
    double referenceLossDb = 0;
    double leastPassDb = 0;
    filter::SchemeCheck check;
};

struct ToleranceRun {
    ToleranceRequest request;  // on the values built (builtDesign)
    filter::YieldReport report;  // its envelope over the plot's frequencies when a plot is asked for
};

// A design whose response overflows the numbers (element values a factor
// of 1e300 apart) is refused rather than shown with infinite losses.
inline constexpr const char* kBeyondDoubles =
    "the response of this design cannot be computed: its values lie too far apart for double precision";
inline constexpr const char* kLossyBeyondDoubles =
    "the response with these losses cannot be computed: the loss resistances lie too far from the other values "
    "for double precision";

struct DesignAnalysis {
    filter::SchemeCheck exact;
    std::optional<StandardValues> standard;
    std::optional<FittedValues> fitted;
    PartSensitivities sensitivity;
    std::optional<LossyResponse> lossy;
    std::optional<ToleranceRun> tolerance;
};

using TrialProgress = std::function<void(int completedTrials, int totalTrials)>;

// `design` holds a ladder or a chain; `plotHz` are the frequencies of the
// trials' envelope (none without a plot).
DesignAnalysis analyseDesign(const filter::Design& design, const AnalysisRequest& request,
                             const std::vector<double>& plotHz, const TrialProgress& progress);

// The exact design's scheme check against the limits of the request (by
// default the requirements' own).
filter::SchemeCheck exactCheck(const filter::Design& design, const AnalysisRequest& request);

// The plot's frequencies: the scheme's edges with a margin on either side,
// evenly spaced on the logarithmic axis.
std::vector<double> plotFrequencies(const filter::Requirements& requirements);

// Why the plot's frequency axis cannot be drawn for these requirements (its
// ends not finite and positive, or too many decades apart); empty when it can.
std::string plotRangeProblem(const filter::Requirements& requirements);

// The design whose values the outputs give: the fitted standard values, or
// nearest rounding when a series was asked for without a fit.
const filter::Design& builtDesign(const filter::Design& design, const DesignAnalysis& analysis);

}  // namespace varnel::tools
