#pragma once
// Several files written as one: each goes first to a temporary file beside
// its target, and only when every one is complete are they renamed into
// place. A failure removes every temporary file and leaves the targets as
// they were. Standard output, devices and named pipes cannot be replaced:
// they take their bytes directly, once every file is in place.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varnel::tools {

// Writes the whole content into the file at the path; false on failure.
using FileProducer = std::function<bool(const std::filesystem::path&)>;

struct StagedFile {
    std::filesystem::path target;  // "-": standard output
    FileProducer produce;
    std::string name;              // how messages name the output
};

struct StageFailure {
    std::string name;
    std::string reason;
};

std::optional<StageFailure> writeStaged(const std::vector<StagedFile>& files);

// A producer that writes these bytes.
FileProducer bytesProducer(std::string bytes);

}  // namespace varnel::tools
