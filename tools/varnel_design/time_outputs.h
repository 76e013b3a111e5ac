#pragma once
// The step and impulse response of a ladder's values (exact, nearest
// standard, fitted) in closed form, with the step's figures, for the report,
// the record and the time plot (--plot-time).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis/time_response.h"
#include "tools/varnel_design/analysis_run.h"

namespace varnel::tools {

struct StepOfValues {
    std::string name;  // "exact values", "nearest E24 values", "fitted E24 values"
    filter::PartialFractions fractions;
    std::optional<filter::StepFigures> figures;  // where the step settles to a value that is not 0
};

// Of a ladder or a Sallen-Key chain.
std::vector<StepOfValues> stepsOf(const filter::Design& design, const DesignAnalysis& analysis);
// Of an active cascade with the op-amps of its GBW (ideal without one): the
// exact values, and the nearest and fitted standard values where analysed.
std::vector<StepOfValues> stepsOf(const filter::ActiveCascade& exact, const filter::ActiveCascade* standard,
                                  const filter::ActiveCascade* fitted, const std::string& series);

// "Step response of the exact values: final value 1.0000, overshoot ...".
std::string stepReport(const std::vector<StepOfValues>& steps);
// nlohmann::json or nlohmann::ordered_json, as the record it joins.
template <class Json>
Json stepRecord(const std::vector<StepOfValues>& steps);

// The time the plot spans: until the slowest pole of any of them has decayed
// to 0.01 %.
double timePlotSeconds(const std::vector<StepOfValues>& steps);

// What the plot module's entry varnel_write_time_plot takes.
struct TimePlotJob {
    const std::filesystem::path* file;
    const std::filesystem::path* format;
    PlotPaper paper;
    const std::string* title;
    const std::vector<StepOfValues>* steps;
};

bool writeTimePlotWithModule(const TimePlotJob& job);

}  // namespace varnel::tools
