#pragma once
// The ports of a ladder's built values (--plot-ports): return loss, VSWR and
// input impedance over the plot's window for the plot and the record, and
// the worst pass-band return loss for the report.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "varnel/filter/analysis/port_response.h"
#include "tools/varnel_design/analysis_run.h"

namespace varnel::tools {

struct LadderPorts {
    std::string title;
    filter::Requirements requirements;
    std::vector<filter::PortPoint> points;  // over the window of the edges
    filter::PortPoint worstPass;
};

// Nothing for a Sallen-Key chain.
std::optional<LadderPorts> portsOf(const filter::Design& design, const DesignAnalysis& analysis);

std::string portReport(const LadderPorts& ports);
nlohmann::json portRecord(const LadderPorts& ports);

struct PortPlotJob {
    const std::filesystem::path* file;
    const std::filesystem::path* format;
    PlotPaper paper;
    const LadderPorts* ports;
};

bool writePortPlotWithModule(const PortPlotJob& job);

}  // namespace varnel::tools
