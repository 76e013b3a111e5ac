#pragma once
// Where the converters put their PNG: never over their own input; into a
// device or a named pipe directly, as a program writing there would; into a
// regular file only once the whole PNG is written (storeFileSafely).

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace varnel::tools {

// Empty when written, else one line telling why not; nothing is left behind then.
std::string writeToolOutput(const std::filesystem::path& output, const std::filesystem::path& input,
                            std::span<const std::uint8_t> bytes);

}  // namespace varnel::tools
