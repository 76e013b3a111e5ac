#include "tools/varnel_design/time_outputs.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "varnel/filter/analysis/active_time_response.h"
#include "varnel/filter/analysis/standard_values.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

StepOfValues stepOf(std::string name, filter::PartialFractions fractions) {
    StepOfValues step{std::move(name), std::move(fractions), {}};
    step.figures = filter::stepFigures(step.fractions);
    return step;
}

StepOfValues stepOf(std::string name, const filter::Design& design) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result))
        return stepOf(std::move(name), filter::partialFractions(*ladder));
    return stepOf(std::move(name), filter::partialFractions(std::get<filter::SallenKeyChain>(design.result)));
}

std::string seconds(double value) { return engineering(value, "s", 4); }

}  // namespace

std::vector<StepOfValues> stepsOf(const filter::Design& design, const DesignAnalysis& analysis) {
    std::vector<StepOfValues> steps{stepOf("exact values", design)};
    if (analysis.standard) {
        const std::string series = filter::seriesByKindName(analysis.standard->series);
        steps.push_back(stepOf("nearest " + series + " values", analysis.standard->design));
        if (analysis.fitted) steps.push_back(stepOf("fitted " + series + " values", analysis.fitted->design));
    }
    return steps;
}

std::string stepReport(const std::vector<StepOfValues>& steps) {
    std::ostringstream out;
    for (const auto& step : steps) {
        out << "Step response of the " << step.name << ":\n";
        if (!step.figures) {
            out << "  settles to 0 (no overshoot, rise or settling towards a final value)\n";
            continue;
        }
        const auto& f = *step.figures;
        char line[160];
        std::snprintf(line, sizeof line, "  final value %.6f, overshoot %.3f %%\n", f.finalValue, f.overshootPercent);
        out << line;
        out << "  rise 10-90 % " << seconds(f.riseSeconds) << ", delay to 50 % " << seconds(f.delaySeconds) << "\n";
        out << "  settling to 1 % " << seconds(f.settle1Seconds) << ", to 0.1 % " << seconds(f.settle01Seconds)
            << "\n";
    }
    return out.str();
}

std::vector<StepOfValues> stepsOf(const filter::ActiveCascade& exact, const filter::ActiveCascade* standard,
                                  const filter::ActiveCascade* fitted, const std::string& series) {
    const double gbwHz = exact.gbwHz;
    std::vector<StepOfValues> steps{
        stepOf(gbwHz > 0 ? "exact values, op-amp GBW " + engineeringTrimmed(gbwHz, "Hz") : "exact values",
               filter::partialFractions(exact, gbwHz))};
    if (standard) steps.push_back(stepOf("nearest " + series + " values", filter::partialFractions(*standard, gbwHz)));
    if (fitted) steps.push_back(stepOf("fitted " + series + " values", filter::partialFractions(*fitted, gbwHz)));
    return steps;
}

template <class Json>
Json stepRecord(const std::vector<StepOfValues>& steps) {
    auto record = Json::array();
    for (const auto& step : steps) {
        Json entry{{"values", step.name}, {"finalValue", step.fractions.dcGain}};
        if (step.figures) {
            entry["overshootPercent"] = step.figures->overshootPercent;
            entry["riseSeconds"] = step.figures->riseSeconds;
            entry["delaySeconds"] = step.figures->delaySeconds;
            entry["settle1PercentSeconds"] = step.figures->settle1Seconds;
            entry["settle01PercentSeconds"] = step.figures->settle01Seconds;
        }
        record.push_back(entry);
    }
    return record;
}

template nlohmann::json stepRecord<nlohmann::json>(const std::vector<StepOfValues>&);
template nlohmann::ordered_json stepRecord<nlohmann::ordered_json>(const std::vector<StepOfValues>&);

double timePlotSeconds(const std::vector<StepOfValues>& steps) {
    double longest = 0;
    for (const auto& step : steps) longest = std::max(longest, filter::decaySeconds(step.fractions, 1e-4));
    return longest;
}

}  // namespace varnel::tools
