// title_icon SNAPSHOT.json OUT_DIR: the program icon in the sizes of the
// icon themes, cut from designer's title screen as the window front-end
// draws it. The snapshot is the one
// designer records (VARNEL_RECORD) before its first key.

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/text_console.h"
#include "platform/window_render.h"

namespace {

using varnel::platform::TextConsole;

// The banner "V A R N E L" between its rows of arrows, with the blank rows
// above and below it, in the middle of a square of the screen's background.
constexpr int kFirstColumn = 23, kColumns = 31, kFirstRow = 3, kRows = 5;
constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kIconSize = 256;
// The sizes of the usual icon themes, each averaged down from the largest.
constexpr std::array<int, 6> kThemeSizes{16, 32, 48, 64, 128, 256};

TextConsole consoleOf(const nlohmann::json& snapshot) {
    TextConsole console;
    for (int row = 1; row <= TextConsole::kRows; ++row) {
        const auto text = varnel::platform::decodeUtf8(snapshot.at("rows").at(row - 1).get<std::string>());
        const auto attributes = snapshot.at("attrs").at(row - 1).get<std::string>();
        for (int column = 1; column <= TextConsole::kColumns; ++column) {
            const auto code = varnel::platform::unicodeToCp437(text.at(static_cast<std::size_t>(column - 1)));
            const auto attribute =
                std::stoi(attributes.substr(static_cast<std::size_t>(column - 1) * 2, 2), nullptr, 16);
            console.putCell(column, row, {code.value_or('?'), static_cast<std::uint8_t>(attribute)});
        }
    }
    return console;
}

std::vector<std::uint8_t> iconPixels(const TextConsole& console) {
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(varnel::platform::kFrameWidth) *
                                     varnel::platform::kFrameHeight);
    varnel::platform::renderTextScreen(console, {false, true},
                                       varnel::platform::FramePixels(frame.data(), frame.size()));
    const int left = (kFirstColumn - 1) * kCellWidth;
    const int top = varnel::platform::kTextAreaTop + (kFirstRow - 1) * kCellHeight;
    const int width = kColumns * kCellWidth, height = kRows * kCellHeight;
    const int leftMargin = (kIconSize - width) / 2, topMargin = (kIconSize - height) / 2;
    const std::uint32_t background = frame[static_cast<std::size_t>(top) * varnel::platform::kFrameWidth + left];
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const int row = y - topMargin, column = x - leftMargin;
            const bool inside = row >= 0 && row < height && column >= 0 && column < width;
            const std::uint32_t pixel =
                inside ? frame[static_cast<std::size_t>(top + row) * varnel::platform::kFrameWidth + left + column]
                       : background;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel)});
        }
    }
    return rgb;
}

// The source pixels a target pixel covers along one axis, with the share of
// each that it covers.
std::vector<std::vector<std::pair<int, double>>> coverage(int size) {
    const double step = static_cast<double>(kIconSize) / size;
    std::vector<std::vector<std::pair<int, double>>> covered(static_cast<std::size_t>(size));
    for (int target = 0; target < size; ++target)
        for (int source = 0; source < kIconSize; ++source) {
            const double share = std::min(source + 1.0, (target + 1) * step) - std::max(source * 1.0, target * step);
            if (share > 0) covered[static_cast<std::size_t>(target)].push_back({source, share / step});
        }
    return covered;
}

// Every pixel of the smaller icon the average of the pixels it covers (a box
// filter), so that the thin letters fade rather than vanish.
std::vector<std::uint8_t> scaledDown(const std::vector<std::uint8_t>& rgb, int size) {
    const auto covered = coverage(size);
    std::vector<std::uint8_t> scaled;
    for (const auto& rows : covered)
        for (const auto& columns : covered)
            for (std::size_t channel = 0; channel < 3; ++channel) {
                double sum = 0;
                for (const auto& [row, rowShare] : rows)
                    for (const auto& [column, columnShare] : columns)
                        sum += rowShare * columnShare *
                               rgb[(static_cast<std::size_t>(row) * kIconSize + static_cast<std::size_t>(column)) * 3 +
                                   channel];
                scaled.push_back(static_cast<std::uint8_t>(std::lround(sum)));
            }
    return scaled;
}

int refuse(const std::string& what) {
    std::fprintf(stderr, "title_icon: %s\n", what.c_str());
    return 1;
}

}  // namespace

// Writes OUT_DIR/NxN/apps/varnel.png for every theme size.
int main(int argc, char** argv) {
    if (argc != 3) return refuse("usage: title_icon SNAPSHOT.json OUT_DIR");
    std::ifstream in(argv[1]);
    const auto snapshot = nlohmann::json::parse(in, nullptr, false);
    if (snapshot.is_discarded() || snapshot.value("mode", "") != "text")
        return refuse(std::string(argv[1]) + ": not a text screen snapshot");
    std::vector<std::uint8_t> pixels;
    try {
        pixels = iconPixels(consoleOf(snapshot));
    } catch (const std::exception& error) {
        return refuse(std::string(argv[1]) + ": " + error.what());
    }
    for (const int size : kThemeSizes) {
        const std::string theme = std::to_string(size) + "x" + std::to_string(size);
        const auto folder = std::filesystem::path(argv[2]) / theme / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const auto file = folder / "varnel.png";
        const auto scaled = size == kIconSize ? pixels : scaledDown(pixels, size);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(size);
        image.height = static_cast<png_uint_32>(size);
        image.format = PNG_FORMAT_RGB;
        if (!png_image_write_to_file(&image, file.c_str(), 0, scaled.data(), 0, nullptr))
            return refuse(file.string() + ": " + image.message);
    }
    return 0;
}
