#pragma once
// designer's result screen of a design, drawn off-screen by designer's own
// drawing code on a VGA screen: as the PNG designer records, and as the
// picture file designer stores.

#include <filesystem>
#include <string>

#include "designer/record/design_inputs.h"

namespace varnel::tools {

bool writeResultPng(const record::DesignInputs& inputs, const filter::Design& design,
                    const std::filesystem::path& path);

// The 401 records of the picture file.
std::string pictureFileBytes(const record::DesignInputs& inputs, const filter::Design& design);

}  // namespace varnel::tools
