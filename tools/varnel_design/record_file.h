#pragma once
// --from: the design record a run starts from, read from a regular file or
// from standard input ("-"). A record is a few kilobytes; anything beyond
// kLargestRecordBytes is refused before it is parsed, and only that much is
// ever read, so that /dev/zero or a huge file cannot exhaust the memory and a
// named pipe without a writer cannot hold the run.

#include <cstddef>
#include <filesystem>
#include <string>
#include <variant>

#include "record/cascade_record.h"
#include "record/design_inputs.h"

namespace varnel::tools {

constexpr std::size_t kLargestRecordBytes = std::size_t{1} << 20;

// The inputs of a ladder's or a chain's record, the cascade of a cascade's
// record, or one line saying why there is neither.
std::variant<record::DesignInputs, record::CascadeResult, std::string> readRecordFile(
    const std::filesystem::path& path);

}  // namespace varnel::tools
