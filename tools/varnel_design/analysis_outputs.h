#pragma once
// How the analysis joins the outputs of a run: the report and the record
// carry it, the netlist and the parts list give the standard values when a
// series was asked for, and the plot is one more file.

#include <optional>
#include <vector>

#include "tools/varnel_design/analysis_run.h"
#include "tools/varnel_design/request.h"
#include "tools/varnel_design/staged_files.h"
#include "tools/varnel_design/port_outputs.h"
#include "tools/varnel_design/time_outputs.h"

namespace varnel::tools {

struct AnalysedDesign {
    DesignAnalysis analysis;
    std::vector<double> plotHz;  // none without a plot
    std::vector<StepOfValues> steps;  // with --plot-time: the report, record and time plot give them
    std::string timeTitle;
    std::optional<LadderPorts> ports;  // with --plot-ports
};

// Nothing when the request asks for no analysis. A long tolerance run shows
// its progress on standard error.
std::optional<AnalysedDesign> analyse(const filter::Design& design, const AnalysisRequest& request);

// The plot, and the report on standard output when no other output goes there.
void addAnalysisFiles(std::vector<StagedFile>& files, const Request& request, const record::DesignInputs& inputs,
                      const filter::Design& design, const AnalysedDesign& analysed);

}  // namespace varnel::tools
