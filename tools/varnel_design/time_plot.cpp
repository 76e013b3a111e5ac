// The time plot: the step response above, the impulse response below, of
// every set of values, over a time axis in the unit that suits it; the
// final value and the 1 % band around it dashed. Part of the plot module.

#include <plplot/plplot.h>

#include <algorithm>
#include <array>
#include <string>

#include "tools/varnel_design/response_plot.h"
#include "tools/varnel_design/time_outputs.h"

namespace varnel::tools {
namespace {

enum Colour : PLINT { Background, Ink, Grid, Exact, Standard, Fitted, Band };

void setColours() {
    plscol0a(Background, 255, 255, 255, 1.0);
    plscol0a(Ink, 0, 0, 0, 1.0);
    plscol0a(Grid, 190, 190, 190, 1.0);
    plscol0a(Exact, 20, 70, 190, 1.0);
    plscol0a(Standard, 220, 90, 0, 1.0);
    plscol0a(Fitted, 0, 150, 150, 1.0);
    plscol0a(Band, 150, 0, 0, 1.0);
}

constexpr std::array<Colour, 3> kCurveColours{Exact, Standard, Fitted};
constexpr Viewport kStepViewport{0.09, 0.97, 0.56, 0.90};
constexpr Viewport kImpulseViewport{0.09, 0.97, 0.12, 0.42};
constexpr int kTimePoints = 1500;

struct TimeUnit {
    double seconds;
    const char* name;
};

TimeUnit unitOf(double span) {
    for (const TimeUnit unit : {TimeUnit{1, "s"}, TimeUnit{1e-3, "ms"}, TimeUnit{1e-6, "\u00b5s"}})
        if (span >= unit.seconds) return unit;
    return {1e-9, "ns"};
}

void panel(const Viewport& where, const std::vector<StepOfValues>& steps, double span, const TimeUnit& unit,
           bool step) {
    std::vector<std::vector<PLFLT>> values;
    std::vector<PLFLT> times;
    for (int k = 0; k <= kTimePoints; ++k) times.push_back(span * k / kTimePoints);
    double low = 0, high = 0;
    for (const auto& s : steps) {
        std::vector<PLFLT> curve;
        for (double t : times) curve.push_back(step ? filter::stepAt(s.fractions, t) : filter::impulseAt(s.fractions, t));
        for (double v : curve) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
        values.push_back(std::move(curve));
    }
    const double room = 0.06 * std::max(high - low, 1e-300);
    plvpor(where.left, where.right, where.bottom, where.top);
    plwind(0, span / unit.seconds, low - room, high + room);
    plcol0(Grid);
    plbox("g", 0, 0, "g", 0, 0);
    plcol0(Ink);
    plbox("bcnst", 0, 0, "bcnstv", 0, 0);
    std::vector<PLFLT> scaled;
    for (double t : times) scaled.push_back(t / unit.seconds);
    if (step && steps.front().figures) {
        const double final = steps.front().figures->finalValue;
        pllsty(2);
        plcol0(Band);
        for (double level : {final, final * 1.01, final * 0.99})
            if (level > low - room && level < high + room) pljoin(0, level, span / unit.seconds, level);
        pllsty(1);
    }
    for (std::size_t k = 0; k < values.size(); ++k) {
        plcol0(kCurveColours[std::min(k, kCurveColours.size() - 1)]);
        plwidth(k == 0 ? 2.5 : 2);
        plline(static_cast<PLINT>(scaled.size()), scaled.data(), values[k].data());
        plwidth(1);
    }
    plcol0(Ink);
    plmtex("l", 5.3, 0.5, 0.5, step ? "Step response" : "Impulse response (1/s)");
    plmtex("b", 3.0, 0.5, 0.5, (std::string("Time (") + unit.name + ")").c_str());
}

// Below on the right, where a step settles towards a positive final value;
// above where it settles downwards (an inverting cascade).
void legend(const std::vector<StepOfValues>& steps, bool withBand) {
    std::vector<std::string> texts;
    std::vector<PLINT> colours, styles;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        texts.push_back(steps[k].name);
        colours.push_back(kCurveColours[std::min(k, kCurveColours.size() - 1)]);
        styles.push_back(1);
    }
    if (withBand) {
        texts.push_back("final value and 1 % about it");
        colours.push_back(Band);
        styles.push_back(2);
    }
    const auto n = static_cast<PLINT>(texts.size());
    std::vector<const char*> pointers;
    for (const auto& text : texts) pointers.push_back(text.c_str());
    std::vector<PLINT> options(texts.size(), PL_LEGEND_LINE), zeros(texts.size(), 0), ones(texts.size(), 1);
    std::vector<PLFLT> scales(texts.size(), 1), widths(texts.size(), 2.5);
    std::vector<PLINT> ink(texts.size(), Ink);
    std::vector<const char*> symbols(texts.size(), "");
    PLFLT width = 0, height = 0;
    pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
             (steps.front().fractions.dcGain < 0 ? PL_POSITION_TOP : PL_POSITION_BOTTOM) | PL_POSITION_RIGHT |
             PL_POSITION_INSIDE, 0.01, 0.12, 0.04, Background, Ink, 1, 0, 0, n, options.data(), 1.0, 0.6, 2.0, 0.0,
             ink.data(), pointers.data(), colours.data(), zeros.data(), scales.data(), widths.data(), colours.data(),
             styles.data(), widths.data(), colours.data(), scales.data(), ones.data(), symbols.data());
}

}  // namespace

bool writeTimePlot(const TimePlotJob& job) {
    const auto& steps = *job.steps;
    return drawPlot(*job.file, *job.format, job.paper, {setColours, [&](const PageSize&) {
                        const double span = timePlotSeconds(steps);
                        const TimeUnit unit = unitOf(span);
                        panel(kStepViewport, steps, span, unit, true);
                        plmtex("t", 2.0, 0.0, 0.0, job.title->c_str());
                        legend(steps, steps.front().figures.has_value());
                        panel(kImpulseViewport, steps, span, unit, false);
                    }});
}

}  // namespace varnel::tools

extern "C" bool varnel_write_time_plot(const varnel::tools::TimePlotJob* job) {
    return varnel::tools::writeTimePlot(*job);
}
