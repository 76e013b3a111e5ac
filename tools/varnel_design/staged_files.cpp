#include "tools/varnel_design/staged_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace varnel::tools {
namespace {

namespace fs = std::filesystem;

struct Staged {
    fs::path temporary;
    const StagedFile* file;
};

// A fresh temporary file beside `target`, readable as a new file would be.
std::optional<fs::path> temporaryBeside(const fs::path& target, std::string& reason) {
    const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name += ".XXXXXX";
    std::string pattern = (directory / name).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0) {
        reason = std::strerror(errno);
        return std::nullopt;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor, 0666 & ~mask);
    ::close(descriptor);
    return fs::path(pattern);
}

void removeAll(const std::vector<Staged>& staged) {
    std::error_code ignored;
    for (const auto& entry : staged) fs::remove(entry.temporary, ignored);
}

bool copyToStandardOutput(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::fflush(stdout);
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto count = static_cast<std::size_t>(in.gcount());
        if (count > 0 && std::fwrite(buffer, 1, count, stdout) != count) return false;
    }
    return in.eof() && std::fflush(stdout) == 0;
}

std::optional<StageFailure> writeStandardOutput(const StagedFile& file) {
    std::string reason;
    const auto temporary = temporaryBeside(fs::temp_directory_path() / "varnel-design", reason);
    if (!temporary) return StageFailure{file.name, "no temporary file: " + reason};
    const bool written = file.produce(*temporary) && copyToStandardOutput(*temporary);
    std::error_code ignored;
    fs::remove(*temporary, ignored);
    if (!written) return StageFailure{file.name, "standard output could not be written"};
    return std::nullopt;
}

}  // namespace

std::optional<StageFailure> writeStaged(const std::vector<StagedFile>& files) {
    std::vector<Staged> staged;
    const StagedFile* standardOutput = nullptr;
    for (const auto& file : files) {
        if (file.target == "-") {
            standardOutput = &file;
            continue;
        }
        std::string reason = "is a directory";
        std::error_code ignored;
        const auto temporary =
            fs::is_directory(file.target, ignored) ? std::nullopt : temporaryBeside(file.target, reason);
        if (!temporary) {
            removeAll(staged);
            return StageFailure{file.name, file.target.string() + ": " + reason};
        }
        staged.push_back({*temporary, &file});
        if (!file.produce(*temporary)) {
            removeAll(staged);
            return StageFailure{file.name, file.target.string() + ": could not be written"};
        }
    }
    for (std::size_t k = 0; k < staged.size(); ++k) {
        std::error_code error;
        fs::rename(staged[k].temporary, staged[k].file->target, error);
        if (error) {
            removeAll({staged.begin() + static_cast<std::ptrdiff_t>(k), staged.end()});
            return StageFailure{staged[k].file->name, staged[k].file->target.string() + ": " + error.message()};
        }
    }
    if (standardOutput != nullptr) return writeStandardOutput(*standardOutput);
    return std::nullopt;
}

FileProducer bytesProducer(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& path) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    };
}

}  // namespace varnel::tools
