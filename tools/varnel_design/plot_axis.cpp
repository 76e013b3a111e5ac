#include "tools/varnel_design/plot_axis.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "record/design_inputs.h"
#include "varnel/filter/analysis/response.h"
#include "varnel/filter/analysis/scheme_check.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

// Points over the window of the edges, and over the rest of the bands the
// check searches.
constexpr int kWindowPoints = 801;
constexpr int kSearchedPoints = 241;
// A named frequency stands at least this share of the edges' window inside
// the widened one.
constexpr double kNamedRoom = 0.04;
// The searched bands' samples reach this factor beyond them.
constexpr double kSearchedRoom = 1.25;

double firstEdge(const filter::Requirements& requirements) { return requirements.edgeHz[0]; }
double lastEdge(const filter::Requirements& requirements) {
    return requirements.edgeHz[static_cast<std::size_t>(record::edgeCount(requirements.response)) - 1];
}

// A label reaches at most a character beyond either end of the axis, where
// the page beside the panel may be narrow.
std::vector<FrequencyTick> withinEnds(std::vector<FrequencyTick> ticks, double fromLog, double toLog,
                                      double axisChars) {
    for (auto& tick : ticks) {
        const double share = (std::log10(tick.hz) - fromLog) / (toLog - fromLog);
        if (tick.labelled && std::min(share, 1 - share) * axisChars < tick.label.size() / 2.0 - 1) {
            tick.labelled = false;
            tick.label.clear();
        }
    }
    return ticks;
}

bool labelsFit(const std::vector<FrequencyTick>& ticks, double fromLog, double toLog, double axisChars) {
    const FrequencyTick* previous = nullptr;
    int labelled = 0;
    for (const auto& tick : ticks) {
        if (!tick.labelled) continue;
        ++labelled;

        if (previous) {
            const double share = (std::log10(tick.hz) - std::log10(previous->hz)) / (toLog - fromLog);
            const double needed = (tick.label.size() + previous->label.size()) / 2.0 + 1.5;
            if (share * axisChars < needed) return false;
        }
        previous = &tick;
    }
    return labelled >= 2;
}

void thinned(std::vector<FrequencyTick>& ticks, double fromLog, double toLog, double axisChars) {
    const FrequencyTick* previous = nullptr;
    for (auto& tick : ticks) {
        if (!tick.labelled) continue;
        if (previous) {
            const double share = (std::log10(tick.hz) - std::log10(previous->hz)) / (toLog - fromLog);
            if (share * axisChars < (tick.label.size() + previous->label.size()) / 2.0 + 1.5) {
                tick.labelled = false;
                tick.label.clear();
                continue;
            }
        }
        previous = &tick;
    }
}

// Marks of every decade: labelled at `labelled` mantissas, ticked at all
// of 1..9 while the decades are few enough for them to be told apart.
std::vector<FrequencyTick> decadeTicks(double fromLog, double toLog, const std::vector<double>& labelled,
                                       int decadeStep) {
    std::vector<FrequencyTick> ticks;
    const bool minor = toLog - fromLog <= 8;
    for (int decade = static_cast<int>(std::floor(fromLog)); decade <= static_cast<int>(std::ceil(toLog)); ++decade)
        for (int mantissa = 1; mantissa <= 9; ++mantissa) {
            const double hz = std::pow(10.0, decade) * mantissa;
            const double x = std::log10(hz);
            if (x < fromLog - 1e-9 || x > toLog + 1e-9) continue;
            const bool isLabelled =
                std::find(labelled.begin(), labelled.end(), mantissa) != labelled.end() && decade % decadeStep == 0;
            if (isLabelled) ticks.push_back({hz, true, tickLabel(hz)});
            else if (minor || mantissa == 1) ticks.push_back({hz, false, {}});
        }
    return ticks;
}

// Round steps of 1, 2, 2.5 and 5 times a power of ten, with their minor steps.
std::vector<FrequencyTick> evenTicks(double fromHz, double toHz, double step, double minorStep) {
    std::vector<FrequencyTick> ticks;
    const long long first = static_cast<long long>(std::ceil(fromHz / minorStep - 1e-9));
    const long long last = static_cast<long long>(std::floor(toHz / minorStep + 1e-9));
    const long long perLabel = std::llround(step / minorStep);
    for (long long k = first; k <= last; ++k) {
        const double hz = static_cast<double>(k) * minorStep;
        if (k % perLabel == 0) ticks.push_back({hz, true, tickLabel(hz)});
        else ticks.push_back({hz, false, {}});
    }
    return ticks;
}

}  // namespace

FrequencyWindow edgeWindow(const filter::Requirements& requirements) {
    const double first = firstEdge(requirements);
    const double last = lastEdge(requirements);
    const double ratio = last / first;
    switch (requirements.response) {
        case filter::Response::LowPass: return {first / 30, last * std::max(3.0, ratio)};
        case filter::Response::HighPass: return {first / std::max(3.0, ratio), last * 30};
        default: {
            // Half the span of the edges on either side, at least a few
            // percent and at most half a decade.
            const double margin = std::clamp(std::sqrt(ratio), std::pow(10.0, 0.01), std::pow(10.0, 0.5));
            return {first / margin, last * margin};
        }
    }
}

FrequencyWindow plotWindow(const filter::Requirements& requirements, std::span<const double> namedHz) {
    FrequencyWindow window = edgeWindow(requirements);
    const double room = std::pow(window.toHz / window.fromHz, kNamedRoom);
    for (double hz : namedHz) {
        if (!(hz > 0) || !std::isfinite(hz)) continue;
        window.fromHz = std::min(window.fromHz, hz / room);
        window.toHz = std::max(window.toHz, hz * room);
    }
    const auto searched = plotSamplesHz(requirements);
    return {std::max(window.fromHz, searched.front()), std::min(window.toHz, searched.back())};
}

std::vector<double> plotSamplesHz(const filter::Requirements& requirements) {
    const FrequencyWindow window = edgeWindow(requirements);
    auto hz = filter::logSpacedHz(window.fromHz, window.toHz, kWindowPoints);
    const double lowest = std::min(window.fromHz, firstEdge(requirements) / filter::kOpenBandRatio / kSearchedRoom);
    const double highest = std::max(window.toHz, lastEdge(requirements) * filter::kOpenBandRatio * kSearchedRoom);
    for (double f : filter::logSpacedHz(lowest, highest, kSearchedPoints))
        if (f < window.fromHz || f > window.toHz) hz.push_back(f);
    std::sort(hz.begin(), hz.end());
    return hz;
}

std::string tickLabel(double hz) {
    // Twelve digits, trimmed: a tick at k times a round step reads as the
    // round number it is.
    return engineeringTrimmed(hz, "Hz");
}

std::vector<FrequencyTick> frequencyTicks(double fromHz, double toHz, double axisChars) {
    const double fromLog = std::log10(fromHz);
    const double toLog = std::log10(toHz);
    if (toLog - fromLog >= 0.5) {
        const std::array<std::vector<double>, 4> sets{{{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 5, 7}, {1, 2, 5}, {1}}};
        for (const auto& labelled : sets) {
            auto ticks = withinEnds(decadeTicks(fromLog, toLog, labelled, 1), fromLog, toLog, axisChars);
            if (labelsFit(ticks, fromLog, toLog, axisChars)) return ticks;
        }
        for (int step : {2, 3, 5, 10}) {
            auto ticks = withinEnds(decadeTicks(fromLog, toLog, {1}, step), fromLog, toLog, axisChars);
            if (labelsFit(ticks, fromLog, toLog, axisChars)) return ticks;
        }
        // Fewer than two decades on a short axis: the 1-2-5 marks, each
        // labelled where it stands clear of the one labelled before.
        auto ticks = withinEnds(decadeTicks(fromLog, toLog, {1, 2, 5}, 1), fromLog, toLog, axisChars);
        thinned(ticks, fromLog, toLog, axisChars);
        if (labelsFit(ticks, fromLog, toLog, axisChars)) return ticks;
    }
    // Evenly spaced: the smallest round step whose labels fit.
    const double span = toHz - fromHz;
    double power = std::pow(10.0, std::floor(std::log10(span)) - 3);
    std::vector<FrequencyTick> ticks;
    for (int decade = 0; decade < 6; ++decade, power *= 10)
        for (const auto& [step, minor] : std::array<std::pair<double, double>, 4>{{{1, 0.2}, {2, 0.5}, {2.5, 0.5}, {5, 1}}}) {
            if (span / (step * power) > 40) continue;
            ticks = withinEnds(evenTicks(fromHz, toHz, step * power, minor * power), fromLog, toLog, axisChars);
            if (labelsFit(ticks, fromLog, toLog, axisChars)) return ticks;
        }
    // Too short an axis for evenly spaced labels: the coarsest round steps
    // that mark two frequencies, each labelled where it stands clear of the
    // one labelled before.
    power = std::pow(10.0, std::floor(std::log10(span)) + 1);
    for (int decade = 0; decade < 6; ++decade, power /= 10)
        for (const auto& [step, minor] : std::array<std::pair<double, double>, 4>{{{5, 1}, {2.5, 0.5}, {2, 0.5}, {1, 0.2}}}) {
            ticks = withinEnds(evenTicks(fromHz, toHz, step * power, minor * power), fromLog, toLog, axisChars);
            thinned(ticks, fromLog, toLog, axisChars);
            if (labelsFit(ticks, fromLog, toLog, axisChars)) return ticks;
        }
    return ticks;
}

}  // namespace varnel::tools
