/*
 * Runs the designer program once per session from a keystroke script and reads what it recorded.
 * The run happens inside the constructor, with the record folder passed through environment
 * variables, so every reader afterwards works on files that are already written. beforeKey reads
 * the numbered snapshot taken before each key, and last reads final.json. resultScreens walks the
 * snapshots up to last's key count and keeps the graphics screens that show the closing prompt.
 * The free helpers cut text and attribute rows into columns, and the destructor deletes the whole
 * folder.
 */
#include "tests/designer/end_to_end/designer_session.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace varnel::testing {
namespace {

// The rows between the impedance or gain line and the listing hold the
// schematic and its element names.
constexpr int kSchematicTop = 64;
constexpr int kListingTop = 255;

// A snapshot counts as a result screen only if it is a graphics snapshot and one of its texts is
// exactly the closing prompt, so text-mode snapshots never count.
bool isResultScreen(const nlohmann::json& screen) {
    if (screen["mode"] != "graphics") return false;
    for (const auto& text : screen["texts"])
        if (text["text"] == kClosingPrompt) return true;
    return false;
}

// Code points of a UTF-8 text, so that columns count characters.
std::u32string decode(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four.
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        // The lead byte keeps its 7 - length low bits. For "µ", C2 B5 has length 2, C2 & 0x1F
        // gives 2, and (2 << 6) | 0x35 gives 0xB5.
        char32_t code = length == 1 ? byte : byte & (0x7F >> length);
        for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

// Writes one byte below 0x80, two below 0x800 and three otherwise, so "Ω" (U+03A9) takes two
// bytes.
std::string encode(const std::u32string& text) {
    std::string out;
    for (const char32_t code : text) {
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

std::string repeated(const std::string& pair, int count) {
    std::string out;
    for (int k = 0; k < count; ++k) out += pair;
    return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const PlacedText& placed) {
    return out << "(" << placed.x << ", " << placed.y << ") \"" << placed.text << "\"";
}

// Sessions of one test may live side by side; each records into its own folder.
std::filesystem::path newRecordFolder() {
    static int sessions = 0;
    return freshDirectory("end-to-end-record-" + std::to_string(++sessions));
}

// record_ is declared before run_, so the folder is made before the program runs and writes into
// it.
DesignerSession::DesignerSession(const std::string& keys, const std::string& adapter)
    : record_(newRecordFolder()),
      run_(runProgram("designer", keys, {{"VARNEL_RECORD", record_.string()}, {"VARNEL_ADAPTER", adapter}},
                      record_)) {}

DesignerSession::~DesignerSession() { std::filesystem::remove_all(record_); }

nlohmann::json DesignerSession::beforeKey(int index) const {
    char name[16];
    // Snapshots are named by zero-padded index, so key 7 reads "0007.json".
    std::snprintf(name, sizeof name, "%04d.json", index);
    return readJson(record_ / name);
}

nlohmann::json DesignerSession::last() const { return readJson(record_ / "final.json"); }

std::vector<nlohmann::json> DesignerSession::resultScreens() const {
    std::vector<nlohmann::json> screens;
    // The key count in final.json bounds the snapshots that exist.
    const int keys = last()["keys"];
    for (int index = 0; index < keys; ++index) {
        auto screen = beforeKey(index);
        // A key the closing prompt ignores leaves the same screen behind.
        if (!isResultScreen(screen) || (!screens.empty() && screens.back()["texts"] == screen["texts"])) continue;
        screens.push_back(std::move(screen));
    }
    return screens;
}

std::vector<PlacedText> resultTexts(const nlohmann::json& screen) {
    std::vector<PlacedText> texts;
    for (const auto& text : screen["texts"]) {
        const int y = text["y"];
        // Drops the schematic band, rows 64 to 254, and the closing prompt at any height.
        if ((y >= kSchematicTop && y < kListingTop) || text["text"] == kClosingPrompt) continue;
        texts.push_back({text["x"], y, text["text"]});
    }
    return texts;
}

std::string textRow(const nlohmann::json& screen, int row) { return screen["rows"][row - 1]; }

std::string rowAttributes(const nlohmann::json& screen, int row) { return screen["attrs"][row - 1]; }

std::string textColumns(const nlohmann::json& screen, int row, int first, int last) {
    // Slicing the decoded text makes columns count characters, so "kΩ" spans two columns even
    // though Ω is two bytes.
    return encode(decode(textRow(screen, row)).substr(first - 1, last - first + 1));
}

std::string attributeColumns(const nlohmann::json& screen, int row, int first, int last) {
    // Each column has two hex digits, so columns 3..5 give substr(4, 6).
    return rowAttributes(screen, row).substr(2 * (first - 1), 2 * (last - first + 1));
}

std::string highlighted(int count) { return repeated("0f", count); }
std::string plain(int count) { return repeated("70", count); }

}  // namespace varnel::testing
