#include "tools/bitmap_png/tool_output.h"

#include <sys/stat.h>

#include "shared/output_files.h"

namespace varnel::tools {

std::string writeToolOutput(const std::filesystem::path& output, const std::filesystem::path& input,
                            std::span<const std::uint8_t> bytes) {
    struct stat existing {};
    struct stat source {};
    if (::stat(output.c_str(), &existing) == 0 && ::stat(input.c_str(), &source) == 0 &&
        source.st_dev == existing.st_dev && source.st_ino == existing.st_ino) {
        return "is the input itself; name another output";
    }
    const auto failure = writeOutputs({{output, bytesProducer(bytes), output.string()}});
    if (!failure) return {};
    // The caller names the output in front of the reason.
    const std::string prefix = output.string() + ": ";
    return failure->reason.substr(failure->reason.rfind(prefix, 0) == 0 ? prefix.size() : 0);
}

}  // namespace varnel::tools
