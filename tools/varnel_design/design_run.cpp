#include "tools/varnel_design/design_run.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "designer/record/design_outcome.h"
#include "designer/record/design_record.h"
#include "tools/varnel_design/analysis_outputs.h"
#include "tools/varnel_design/parts_list.h"
#include "tools/varnel_design/report.h"
#include "tools/varnel_design/result_picture.h"
#include "tools/varnel_design/spice_netlist.h"
#include "tools/varnel_design/staged_files.h"

namespace varnel::tools {
namespace {

int fail(const std::string& line) {
    std::fprintf(stderr, "varnel-design: %s\n", line.c_str());
    return 1;
}

std::variant<record::DesignInputs, std::string> inputsFromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!(text << in.rdbuf()) && !in.good()) return path.string() + ": cannot be read";
    auto inputs = record::inputsOfRecordText(text.str());
    if (const auto* problem = std::get_if<record::RecordProblem>(&inputs))
        return path.string() + ": " + problem->reason;
    return std::get<record::DesignInputs>(inputs);
}

FileProducer producerOf(OutputKind kind, const record::DesignInputs& inputs, const filter::Design& design,
                        const std::shared_ptr<ResultPicture>& picture) {
    switch (kind) {
        case OutputKind::Report: return bytesProducer(designReport(inputs, design));
        case OutputKind::Json: return bytesProducer(record::recordText(inputs, design));
        case OutputKind::Spice: return bytesProducer(spiceNetlist(design));
        case OutputKind::Parts: return bytesProducer(partsList(design));
        case OutputKind::Picture:
            return [picture](const std::filesystem::path& path) { return picture->writePng(path); };
        default:
            return [picture](const std::filesystem::path& path) { return bytesProducer(picture->pictureFile())(path); };
    }
}

}  // namespace

int runDesign(const Request& request) {
    record::DesignInputs inputs = request.inputs;
    if (request.recordFile) {
        auto read = inputsFromFile(*request.recordFile);
        if (const auto* problem = std::get_if<std::string>(&read)) return fail(*problem);
        inputs = std::get<record::DesignInputs>(read);
    }
    const auto outcome = record::designOf(inputs);
    if (!outcome.design) return fail(outcome.failure);
    const filter::Design& design = *outcome.design;
    const auto analysed = analyse(design, request.analysis);
    std::vector<StagedFile> files;
    const auto picture = std::make_shared<ResultPicture>(inputs, design);
    for (const auto& output : request.outputs) {
        auto producer = analysed ? analysedProducer(output.kind, inputs, design, *analysed) : std::nullopt;
        files.push_back(
            {output.path, producer ? *producer : producerOf(output.kind, inputs, design, picture), output.option});
    }
    if (analysed) addAnalysisFiles(files, request, inputs, design, *analysed);
    if (const auto failure = writeStaged(files)) return fail(failure->name + " " + failure->reason);
    return 0;
}

}  // namespace varnel::tools
