#pragma once
// Snapshots of the screen, written each time a program is about to take a key,
// so that a run can be checked or replayed screen by screen.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace varnel::platform {

class Pc;
class TextConsole;

// The 25 rows of the text screen as UTF-8, every code as its PC character.
std::vector<std::string> textRows(const TextConsole& console);

// The JSON form of the current screen; a graphics screen also writes its
// picture as `pngPath`.
nlohmann::json screenSnapshot(const Pc& pc, int keys, const std::filesystem::path& pngPath);

class Recorder {
public:
    Recorder() = default;
    explicit Recorder(std::filesystem::path directory);

    bool enabled() const { return directory_.has_value(); }
    void snapshot(const Pc& pc, int keysTaken);
    void finalSnapshot(const Pc& pc);

private:
    void write(const Pc& pc, int keys, const std::string& stem);

    std::optional<std::filesystem::path> directory_;
    bool failed_ = false;
};

}  // namespace varnel::platform
