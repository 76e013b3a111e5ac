#pragma once
// What one run of varnel-design is asked for: the design (from the options
// or from a record) and the outputs, each to a file or to standard output.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "record/design_inputs.h"
#include "varnel/filter/active/active_cascade.h"
#include "tools/varnel_design/analysis_request.h"

namespace varnel::tools {

enum class OutputKind { Report, Json, Spice, Picture, PictureFile, Parts, Schematic, KiCad, LTspice };

struct OutputRequest {
    OutputKind kind = OutputKind::Report;
    std::string option;               // "--json", as given, for messages
    std::filesystem::path path;       // "-": standard output
    bool toStandardOutput() const { return path == "-"; }
};

// The name by which two outputs are told to be the same file: absolute while
// the current directory exists, else as written (a removed directory takes
// no files, which the writing then says).
inline std::filesystem::path outputIdentity(const std::filesystem::path& path) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return (error ? path : absolute).lexically_normal();
}

// An active filter as a cascade of op-amp sections (every request for an
// active filter but the Sallen-Key chain of designer's dialog).
struct CascadeRequest {
    filter::CascadeOptions options;
    int order = 0;  // 0: the estimated order
};

struct Request {
    record::DesignInputs inputs;
    std::optional<std::filesystem::path> recordFile;  // --from: the inputs are read from it
    std::vector<OutputRequest> outputs;               // never empty: the report when nothing else is asked
    AnalysisRequest analysis;
    std::optional<CascadeRequest> cascade;  // the design is a cascade, not inputs' ladder or chain
};

}  // namespace varnel::tools
