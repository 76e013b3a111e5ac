/*
 * Writes snapshots of the PC's screen as JSON, plus a PNG on a graphics screen, into a directory
 * given at construction; a default-constructed Recorder writes nothing. Snapshots taken before a
 * key are named by the four-digit key count, and the last one is named final.
 */
#include "platform/recorder.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/graphics_snapshot.h"
#include "platform/pc.h"

namespace varnel::platform {
namespace {

// Two lowercase hex digits per cell, high nibble first, so attribute 0x1f becomes "1f"; rows and
// columns count from 1.
std::string hexAttributes(const TextConsole& console, int row) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (int column = 1; column <= TextConsole::kColumns; ++column) {
        const auto attribute = console.cell(column, row).attribute;
        hex += kHex[attribute >> 4];
        hex += kHex[attribute & 15];
    }
    return hex;
}

}  // namespace

std::vector<std::string> textRows(const TextConsole& console) {
    std::vector<std::string> rows;
    for (int row = 1; row <= TextConsole::kRows; ++row) {
        std::string text;
        for (int column = 1; column <= TextConsole::kColumns; ++column)
            appendUtf8(text, cp437ToUnicode(console.cell(column, row).character));
        rows.push_back(std::move(text));
    }
    return rows;
}

nlohmann::json screenSnapshot(const Pc& pc, int keys, const std::filesystem::path& pngPath) {
    if (pc.graphics.active()) return graphicsSnapshot(pc.graphics, keys, pc.tonesSounded(), pngPath);
    nlohmann::json attrs = nlohmann::json::array();
    for (int row = 1; row <= TextConsole::kRows; ++row) attrs.push_back(hexAttributes(pc.console, row));
    return {
        {"keys", keys},
        {"mode", "text"},
        {"cursor", {pc.console.column(), pc.console.row()}},
        {"rows", textRows(pc.console)},
        {"attrs", attrs},
        {"tones", pc.tonesSounded()},
    };
}

Recorder::Recorder(std::filesystem::path directory) : directory_(std::move(directory)) {
    std::error_code error;
    // The error_code form reports failure without throwing; a directory that cannot be made shows
    // up later as a failed write.
    std::filesystem::create_directories(*directory_, error);
}

void Recorder::snapshot(const Pc& pc, int keysTaken) {
    char stem[16];
    // At least four digits: 7 keys give 0007, and 12345 keys give 12345.
    std::snprintf(stem, sizeof stem, "%04d", keysTaken);
    write(pc, keysTaken, stem);
}

void Recorder::finalSnapshot(const Pc& pc) { write(pc, pc.keysTaken(), "final"); }

void Recorder::write(const Pc& pc, int keys, const std::string& stem) {
    if (!directory_) return;
    const auto json = screenSnapshot(pc, keys, *directory_ / (stem + ".png"));
    std::ofstream out(*directory_ / (stem + ".json"), std::ios::trunc);
    out << json.dump() << '\n';
    // failed_ limits the message to the first failed JSON write of the run.
    if (!out && !failed_) {
        // A recording must never change the run: say it once and go on.
        failed_ = true;
        std::fprintf(stderr, "recording: cannot write to %s\n", directory_->c_str());
    }
}

}  // namespace varnel::platform
