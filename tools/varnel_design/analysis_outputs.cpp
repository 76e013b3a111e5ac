#include "tools/varnel_design/analysis_outputs.h"

#include <algorithm>

#include "designer/record/design_record.h"
#include "designer/record/gain_resistors.h"
#include "tools/schematic/schematic_kicad.h"
#include "tools/schematic/schematic_ltspice.h"
#include "tools/schematic/schematic_svg.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/parts_list.h"
#include "tools/varnel_design/progress_bar.h"
#include "tools/varnel_design/report.h"
#include "tools/varnel_design/response_plot.h"
#include "tools/varnel_design/spice_netlist.h"
#include "tools/varnel_design/touchstone_file.h"

namespace varnel::tools {

std::optional<AnalysedDesign> analyse(const filter::Design& design, const AnalysisRequest& request) {
    if (!request.asked()) return std::nullopt;
    AnalysedDesign analysed;
    if (!request.plots.empty() || request.sheet) analysed.plotHz = plotFrequencies(design.requirements);
    ProgressBar bar("Tolerance trials");
    analysed.analysis = analyseDesign(design, request, analysed.plotHz, std::ref(bar));
    return analysed;
}

std::optional<FileProducer> analysedProducer(OutputKind kind, const record::DesignInputs& inputs,
                                             const filter::Design& design, const AnalysedDesign& analysed) {
    const DesignAnalysis& analysis = analysed.analysis;
    switch (kind) {
        case OutputKind::Report:
            return bytesProducer(designReport(inputs, design) + analysisReport(design, analysis));
        case OutputKind::Json: {
            auto record = record::recordWithGainResistors(record::recordOf(inputs, design), design);
            record["analysis"] = analysisRecord(design, analysis);
            return bytesProducer(record.dump(2) + "\n");
        }
        case OutputKind::Spice:
            return bytesProducer(spiceNetlist(builtDesign(design, analysis),
                                              analysis.lossy ? analysis.lossy->ladder.losses
                                                             : std::vector<filter::ElementLoss>{}));
        case OutputKind::Parts: return bytesProducer(partsList(builtDesign(design, analysis)));
        case OutputKind::Schematic:
            return bytesProducer(schematic::svgOf(schematic::layoutDesign(builtDesign(design, analysis))));
        case OutputKind::KiCad:
            return bytesProducer(schematic::kicadOf(schematic::layoutDesign(builtDesign(design, analysis)),
                                                    schematic::stimulusOf(spiceNetlist(builtDesign(design, analysis)))));
        case OutputKind::LTspice:
            return bytesProducer(schematic::ltspiceOf(schematic::layoutDesign(builtDesign(design, analysis)),
                                                      schematic::stimulusOf(spiceNetlist(builtDesign(design, analysis)))));
        default: return std::nullopt;
    }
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
    if (!standardOutputTaken)
        files.push_back({"-", *analysedProducer(OutputKind::Report, inputs, design, analysed), "report"});
}

}  // namespace varnel::tools
