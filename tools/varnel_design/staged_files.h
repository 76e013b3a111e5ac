#pragma once
// varnel-design's outputs of one run are written as one: all or none of them
// (see shared/output_files.h for how each kind of target is treated).

#include <optional>
#include <vector>

#include "shared/output_files.h"

namespace varnel::tools {

using FileProducer = OutputProducer;
using StagedFile = OutputFile;
using StageFailure = OutputFailure;

inline std::optional<StageFailure> writeStaged(const std::vector<StagedFile>& files) { return writeOutputs(files); }

}  // namespace varnel::tools
