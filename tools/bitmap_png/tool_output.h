#pragma once
// Where the converters put their PNG: never over their own input; otherwise
// as every output of the project is written (shared/output_files.h): a
// regular file replaced only once the whole PNG is written, keeping its
// permissions, a link written through, a device or a named pipe written into.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace varnel::tools {

// Empty when written, else one line telling why not; nothing is left behind then.
std::string writeToolOutput(const std::filesystem::path& output, const std::filesystem::path& input,
                            std::span<const std::uint8_t> bytes);

}  // namespace varnel::tools
