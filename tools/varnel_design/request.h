#pragma once
// What one run of varnel-design is asked for: the design (from the options
// or from a record) and the outputs, each to a file or to standard output.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "designer/record/design_inputs.h"
#include "tools/varnel_design/analysis_request.h"

namespace varnel::tools {

enum class OutputKind { Report, Json, Spice, Picture, PictureFile, Parts };

struct OutputRequest {
    OutputKind kind = OutputKind::Report;
    std::string option;               // "--json", as given, for messages
    std::filesystem::path path;       // "-": standard output
    bool toStandardOutput() const { return path == "-"; }
};

struct Request {
    record::DesignInputs inputs;
    std::optional<std::filesystem::path> recordFile;  // --from: the inputs are read from it
    std::vector<OutputRequest> outputs;               // never empty: the report when nothing else is asked
    AnalysisRequest analysis;
};

}  // namespace varnel::tools
