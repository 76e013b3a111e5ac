#pragma once
// A whole designer run from a keystroke script, with the screen recorded
// before every key, and what the checks of such runs read from it.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/program_run.h"

namespace varnel::testing {

// A text drawn on a graphics screen: where it stands and what it reads.
struct PlacedText {
    int x = 0;
    int y = 0;
    std::string text;
    bool operator==(const PlacedText&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedText& placed);

class DesignerSession {
public:
    // Runs designer with `keys` in a fresh folder; `adapter` is a
    // VARNEL_ADAPTER name.
    explicit DesignerSession(const std::string& keys, const std::string& adapter = "vga");
    ~DesignerSession();
    DesignerSession(const DesignerSession&) = delete;
    DesignerSession& operator=(const DesignerSession&) = delete;

    const ProgramRun& run() const { return run_; }
    // The screen just before key `index` (0-based) was taken.
    nlohmann::json beforeKey(int index) const;
    // The screen the program left when it ended.
    nlohmann::json last() const;
    // Every result screen the closing prompt was asked on, in order.
    std::vector<nlohmann::json> resultScreens() const;

private:
    std::filesystem::path record_;
    ProgramRun run_;
};

// The texts of a graphics snapshot outside the schematic band (the title,
// the impedance or gain line, the listing, the band edges), without the
// closing prompt.
std::vector<PlacedText> resultTexts(const nlohmann::json& screen);

// Row (1-based) of a text snapshot as UTF-8, and its colour attributes as
// one "bf" pair of hexadecimal digits per column.
std::string textRow(const nlohmann::json& screen, int row);
std::string rowAttributes(const nlohmann::json& screen, int row);

// Columns `first`..`last` (1-based) of a row, text and attributes.
std::string textColumns(const nlohmann::json& screen, int row, int first, int last);
std::string attributeColumns(const nlohmann::json& screen, int row, int first, int last);

// The attributes of `count` columns written white on black, or black on
// light grey.
std::string highlighted(int count);
std::string plain(int count);

constexpr const char* kClosingPrompt = "Save on disk / Change requirements / Quit";

}  // namespace varnel::testing
