// title_icon SNAPSHOT.json OUT.png: the program icon, cut from designer's
// title screen as the window front-end draws it. The snapshot is the one
// designer records (VARNEL_RECORD) before its first key.

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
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

int refuse(const std::string& what) {
    std::fprintf(stderr, "title_icon: %s\n", what.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return refuse("usage: title_icon SNAPSHOT.json OUT.png");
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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kIconSize;
    image.height = kIconSize;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, argv[2], 0, pixels.data(), 0, nullptr))
        return refuse(std::string(argv[2]) + ": " + image.message);
    return 0;
}
