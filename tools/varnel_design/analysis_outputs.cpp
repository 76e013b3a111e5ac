#include "tools/varnel_design/analysis_outputs.h"

#include <algorithm>

#include "record/design_record.h"
#include "record/gain_resistors.h"
#include "tools/schematic/schematic_svg.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/output_table.h"
#include "tools/varnel_design/parts_list.h"
#include "tools/varnel_design/progress_bar.h"
#include "tools/varnel_design/report.h"
#include "tools/varnel_design/plot_axis.h"
#include "tools/varnel_design/response_plot.h"
#include "tools/varnel_design/spice_netlist.h"
#include "tools/varnel_design/touchstone_file.h"

namespace varnel::tools {

std::optional<AnalysedDesign> analyse(const filter::Design& design, const AnalysisRequest& request) {
    if (!request.asked()) return std::nullopt;
    AnalysedDesign analysed;
    if (!request.plots.empty() || request.sheet) analysed.plotHz = plotSamplesHz(design.requirements);
    ProgressBar bar("Tolerance trials");
    analysed.analysis = analyseDesign(design, request, analysed.plotHz, std::ref(bar));
    if (!request.portPlots.empty()) analysed.ports = portsOf(design, analysed.analysis);
    if (!request.timePlots.empty()) {
        analysed.steps = stepsOf(design, analysed.analysis);
        const bool ladder = std::holds_alternative<filter::Ladder>(design.result);
        analysed.timeTitle = std::string("Step and impulse response of the ") +
                             (ladder ? "ladder" : "Sallen-Key chain") + " of order " + std::to_string(design.order);
    }
    return analysed;
}

void addAnalysisFiles(std::vector<StagedFile>& files, const Request& request, const record::DesignInputs& inputs,
                      const filter::Design& design, const AnalysedDesign& analysed) {
    for (const auto& plot : request.analysis.plots)
        files.push_back({plot,
                         [plot, paper = request.analysis.paper, &design, &analysed](const std::filesystem::path& file) {
                             return writeResponsePlotWithModule(
                                 {&file, &plot, paper, &design, &analysed.analysis, &analysed.plotHz});
                         },
                         "--plot"});
    for (const auto& plot : request.analysis.timePlots)
        files.push_back({plot,
                         [plot, paper = request.analysis.paper, &analysed](const std::filesystem::path& file) {
                             return writeTimePlotWithModule({&file, &plot, paper, &analysed.timeTitle, &analysed.steps});
                         },
                         "--plot-time"});
    if (analysed.ports)
        for (const auto& plot : request.analysis.portPlots)
            files.push_back({plot,
                             [plot, paper = request.analysis.paper, &analysed](const std::filesystem::path& file) {
                                 return writePortPlotWithModule({&file, &plot, paper, &*analysed.ports});
                             },
                             "--plot-ports"});
    if (const auto& sheet = request.analysis.sheet)
        files.push_back({*sheet,
                         [paper = request.analysis.paper, &inputs, &design, &analysed](const std::filesystem::path& file) {
                             const filter::Design& built = builtDesign(design, analysed.analysis);
                             const schematic::Schematic drawing = schematic::layoutDesign(built);
                             const SheetText text{&drawing, partsList(built),
                                                  designReport(inputs, design) + analysisReport(design, analysed.analysis)};
                             const std::filesystem::path format = "sheet.pdf";
                             PlotJob job{&file, &format, paper, &design, &analysed.analysis, &analysed.plotHz};
                             job.sheet = &text;
                             return writeResponsePlotWithModule(job);
                         },
                         "--sheet"});
    if (const auto& touchstone = request.analysis.touchstone)
        if (const auto* ladder = std::get_if<filter::Ladder>(&builtDesign(design, analysed.analysis).result)) {
            const auto& lossy = analysed.analysis.lossy;
            const filter::LossyLadder network =
                lossy ? lossy->ladder : filter::withLosses(*ladder, design.requirements, {});
            files.push_back({*touchstone,
                             bytesProducer(touchstoneText(design, network, request.analysis.referenceOhm)),
                             "--touchstone"});
        }
    const bool standardOutputTaken = std::any_of(request.outputs.begin(), request.outputs.end(),
                                                 [](const OutputRequest& output) { return output.toStandardOutput(); });
    if (!standardOutputTaken) {
        DesignedCircuit circuit;
        circuit.inputs = &inputs;
        circuit.design = &design;
        circuit.analysed = &analysed;
        files.push_back({"-", outputEntry(OutputKind::Report).produce(circuit), "report"});
    }
}

}  // namespace varnel::tools
