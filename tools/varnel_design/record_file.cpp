#include "tools/varnel_design/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "record/record_reader.h"

namespace varnel::tools {
namespace {

std::string systemReason(int error) { return std::strerror(error); }

// Why the descriptor cannot hold a record; empty when it can be read.
std::string unreadableKind(int descriptor, bool standardInput) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return "cannot be read: " + systemReason(errno);
    if (S_ISDIR(status.st_mode)) return "is a directory, not a design record";
    if (!standardInput && !S_ISREG(status.st_mode))
        return "is not a regular file; give a record file, or - to read standard input";
    return {};
}

// At most one byte beyond the limit, so that a record too large is told
// without reading it all.
std::string readBounded(int descriptor, std::string& text) {
    text.resize(kLargestRecordBytes + 1);
    std::size_t filled = 0;
    while (filled < text.size()) {
        const ssize_t got = ::read(descriptor, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return "cannot be read: " + systemReason(errno);
        if (got == 0) break;
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    if (filled > kLargestRecordBytes) return "is larger than 1 MiB; a design record is a few kilobytes";
    return {};
}

}  // namespace

std::variant<record::DesignInputs, record::CascadeResult, std::string> readRecordFile(
    const std::filesystem::path& path) {
    const bool standardInput = path == "-";
    const std::string name = standardInput ? "standard input" : path.string();
    // Not blocking on the open: a named pipe without a writer is refused below.
    const int descriptor = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return name + ": cannot be read: " + systemReason(errno);
    std::string reason = unreadableKind(descriptor, standardInput);
    std::string text;
    if (reason.empty()) reason = readBounded(descriptor, text);
    if (!standardInput) ::close(descriptor);
    if (!reason.empty()) return name + ": " + reason;
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return name + ": not JSON";
    auto design = record::designOfRecord(json);
    if (const auto* problem = std::get_if<record::RecordProblem>(&design)) return name + ": " + problem->reason;
    auto& recorded = std::get<record::RecordedDesign>(design);
    if (auto* cascade = std::get_if<record::CascadeResult>(&recorded)) return std::move(*cascade);
    return std::get<record::DesignInputs>(std::move(recorded));
}

}  // namespace varnel::tools
