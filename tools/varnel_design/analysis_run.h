#pragma once
// The analysis of a design as asked for on the command line: the scheme
// check of the exact values, the standard values and their check, and the
// tolerance yield (on the standard values when a series is asked for).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "filter/analysis.h"
#include "tools/varnel_design/analysis_request.h"

namespace varnel::tools {

struct StandardValues {
    filter::SeriesByKind series;
    filter::Design design;  // the design with every part rounded to the series
    filter::SchemeCheck check;
};

struct ToleranceRun {
    ToleranceRequest request;  // on the standard values when a series is asked for
    filter::YieldReport report;  // its envelope over the plot's frequencies when a plot is asked for
};

struct DesignAnalysis {
    filter::SchemeCheck exact;
    std::optional<StandardValues> standard;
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

// The design whose values the outputs give: the standard values when a
// series was asked for.
const filter::Design& builtDesign(const filter::Design& design, const DesignAnalysis& analysis);

}  // namespace varnel::tools
