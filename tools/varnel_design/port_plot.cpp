// The ports plot: the return loss above, the input impedance (R and X)
// below, over the logarithmic frequency window of the response plot, with
// the band edges dashed. Part of the plot module.

#include <plplot/plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "record/design_inputs.h"
#include "tools/varnel_design/plot_axis.h"
#include "tools/varnel_design/port_outputs.h"
#include "tools/varnel_design/response_plot.h"

namespace varnel::tools {
namespace {

enum Colour : PLINT { Background, Ink, Grid, Loss, Resistance, Reactance, Edge };

void setColours() {
    plscol0a(Background, 255, 255, 255, 1.0);
    plscol0a(Ink, 0, 0, 0, 1.0);
    plscol0a(Grid, 190, 190, 190, 1.0);
    plscol0a(Loss, 20, 70, 190, 1.0);
    plscol0a(Resistance, 220, 90, 0, 1.0);
    plscol0a(Reactance, 0, 150, 150, 1.0);
    plscol0a(Edge, 150, 0, 0, 1.0);
}

constexpr Viewport kLossViewport{0.09, 0.97, 0.56, 0.90};
constexpr Viewport kImpedanceViewport{0.09, 0.97, 0.12, 0.42};

void frequencyAxis(const LadderPorts& ports, double fromLog, double toLog, double bottom, double top) {
    PLFLT xmin = 0, xmax = 0, ymin = 0, ymax = 0, defaultHeight = 0, height = 0;
    plgspa(&xmin, &xmax, &ymin, &ymax);
    plgchr(&defaultHeight, &height);
    const double chars = (kLossViewport.right - kLossViewport.left) * (xmax - xmin) / (0.75 * height);
    const double tick = (top - bottom) * 0.012;
    for (const auto& mark : frequencyTicks(std::pow(10.0, fromLog), std::pow(10.0, toLog), chars)) {
        const double x = std::log10(mark.hz);
        plcol0(Grid);
        if (mark.labelled) pljoin(x, bottom, x, top);
        plcol0(Ink);
        pljoin(x, bottom, x, bottom + (mark.labelled ? 2 : 1) * tick);
        pljoin(x, top, x, top - (mark.labelled ? 2 : 1) * tick);
        if (mark.labelled) plmtex("b", 1.6, (x - fromLog) / (toLog - fromLog), 0.5, mark.label.c_str());
    }
    plcol0(Grid);
    plbox("", 0, 0, "g", 0, 0);
    plcol0(Ink);
    plbox("bc", 0, 0, "bcnstv", 0, 0);
    pllsty(2);
    plcol0(Edge);
    for (int k = 0; k < record::edgeCount(ports.requirements.response); ++k) {
        const double x = std::log10(ports.requirements.edgeHz[static_cast<std::size_t>(k)]);
        if (x > fromLog && x < toLog) pljoin(x, bottom, x, top);
    }
    pllsty(1);
}

void curve(const std::vector<PLFLT>& x, const std::vector<PLFLT>& y, Colour colour) {
    plcol0(colour);
    plwidth(2.5);
    plline(static_cast<PLINT>(x.size()), const_cast<PLFLT*>(x.data()), const_cast<PLFLT*>(y.data()));
    plwidth(1);
}

void drawPorts(const LadderPorts& ports) {
    std::vector<PLFLT> logs, loss, resistance, reactance;
    for (const auto& point : ports.points) {
        logs.push_back(std::log10(point.frequencyHz));
        loss.push_back(std::min(point.returnLossDb, 60.0));
        resistance.push_back(point.inputOhm.real());
        reactance.push_back(point.inputOhm.imag());
    }
    const double fromLog = logs.front(), toLog = logs.back();
    double top = 10 * std::ceil(*std::max_element(loss.begin(), loss.end()) / 10 + 0.01);
    plvpor(kLossViewport.left, kLossViewport.right, kLossViewport.bottom, kLossViewport.top);
    plwind(fromLog, toLog, 0, top);
    frequencyAxis(ports, fromLog, toLog, 0, top);
    curve(logs, loss, Loss);
    plcol0(Ink);
    plmtex("l", 5.3, 0.5, 0.5, "Return loss (dB)");
    plmtex("t", 2.0, 0.0, 0.0, ports.title.c_str());
    char worst[120];
    std::snprintf(worst, sizeof worst, "worst in the pass band %.2f dB, VSWR %.3f", ports.worstPass.returnLossDb,
                  ports.worstPass.vswr);
    plmtex("t", 0.8, 1.0, 1.0, worst);

    const auto [low, high] = std::minmax({*std::min_element(resistance.begin(), resistance.end()),
                                          *std::min_element(reactance.begin(), reactance.end()),
                                          *std::max_element(resistance.begin(), resistance.end()),
                                          *std::max_element(reactance.begin(), reactance.end())});
    const double room = 0.06 * std::max(high - low, 1e-12);
    plvpor(kImpedanceViewport.left, kImpedanceViewport.right, kImpedanceViewport.bottom, kImpedanceViewport.top);
    plwind(fromLog, toLog, low - room, high + room);
    frequencyAxis(ports, fromLog, toLog, low - room, high + room);
    curve(logs, resistance, Resistance);
    curve(logs, reactance, Reactance);
    plcol0(Ink);
    plmtex("l", 5.3, 0.5, 0.5, "Input impedance (\u03a9)");
    plmtex("b", 3.2, 0.5, 0.5, "Frequency");
    plcol0(Resistance);
    plmtex("t", 0.8, 0.0, 0.0, "R (resistance)");
    plcol0(Reactance);
    plmtex("t", 0.8, 0.25, 0.0, "X (reactance)");
}

}  // namespace

bool writePortPlot(const PortPlotJob& job) {
    return drawPlot(*job.file, *job.format, job.paper,
                    {setColours, [&](const PageSize&) { drawPorts(*job.ports); }});
}

}  // namespace varnel::tools

extern "C" bool varnel_write_port_plot(const varnel::tools::PortPlotJob* job) {
    return varnel::tools::writePortPlot(*job);
}
