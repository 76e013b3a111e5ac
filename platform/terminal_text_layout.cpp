#include "platform/terminal_text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/cp437.h"

namespace varnel::platform {
namespace {

// Texts that stood on the same pixel row; they move together.
struct TextLine {
    int centreY = 0;
    int row = 0;
    std::vector<std::size_t> members;
};

// Blanks draw nothing, and texts below the visible rows (the long listings
// on the 350-row screens) are not seen on the PC either.
bool shows(const DrawnText& drawn, int screenHeight) {
    const int width = 8 * drawn.size * static_cast<int>(drawn.text.size());
    const bool onScreen = drawn.top < screenHeight && drawn.top + 8 * drawn.size > 0 &&
                          drawn.left < GraphicsAdapter::kWidth && drawn.left + width > 0;
    const auto blank = [](char code) { return code == ' ' || code == 0; };
    return onScreen && !std::all_of(drawn.text.begin(), drawn.text.end(), blank);
}

// The column of the first character: left-aligned texts keep their start,
// centred ones their middle, right-aligned ones their end.
int firstColumn(const DrawnText& drawn, int length, int columns) {
    const int width = 8 * drawn.size * static_cast<int>(drawn.text.size());
    const int anchorX = drawn.left + drawn.horizontalJustify * width / 2;
    const int anchor = static_cast<int>(std::lround(anchorX * columns / double(GraphicsAdapter::kWidth)));
    const int column = anchor - drawn.horizontalJustify * length / 2;
    return std::clamp(column, 0, std::max(0, columns - length));
}

GridText placed(const DrawnText& drawn, int columns) {
    GridText text;
    for (const char code : drawn.text) text.text += cp437ToUnicode(static_cast<std::uint8_t>(code));
    text.column = firstColumn(drawn, static_cast<int>(text.text.size()), columns);
    text.color = drawn.color;
    return text;
}

// Two texts on one row need a blank column between them to read as two.
bool touch(const GridText& a, const GridText& b) {
    const auto aEnd = a.column + static_cast<int>(a.text.size());
    const auto bEnd = b.column + static_cast<int>(b.text.size());
    return a.column <= bEnd && b.column <= aEnd;
}

bool touch(const TextLine& a, const TextLine& b, const std::vector<GridText>& texts) {
    for (const auto i : a.members)
        for (const auto j : b.members)
            if (touch(texts[i], texts[j])) return true;
    return false;
}

std::vector<TextLine> linesOf(const std::vector<DrawnText>& drawn, int screenHeight, int rows) {
    std::vector<TextLine> lines;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!shows(drawn[i], screenHeight)) continue;
        const int centreY = drawn[i].top + 4 * drawn[i].size;
        auto line = std::find_if(lines.begin(), lines.end(), [&](const TextLine& l) { return l.centreY == centreY; });
        if (line == lines.end()) {
            const int row = std::clamp(centreY * rows / std::max(screenHeight, 1), 0, rows - 1);
            line = lines.insert(lines.end(), TextLine{centreY, row, {}});
        }
        line->members.push_back(i);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TextLine& a, const TextLine& b) { return a.centreY < b.centreY; });
    return lines;
}

// Down the screen every line goes below the lines above it that it would
// touch; then, from the foot up, lines pushed past the last row come back
// and push the ones above them up in turn.
void separate(std::vector<TextLine>& lines, const std::vector<GridText>& texts, int rows) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t above = 0; above < i; ++above)
            if (touch(lines[i], lines[above], texts)) lines[i].row = std::max(lines[i].row, lines[above].row + 1);
    for (std::size_t i = lines.size(); i-- > 0;) {
        lines[i].row = std::min(lines[i].row, rows - 1);
        for (std::size_t below = i + 1; below < lines.size(); ++below)
            if (touch(lines[i], lines[below], texts)) lines[i].row = std::min(lines[i].row, lines[below].row - 1);
        lines[i].row = std::max(lines[i].row, 0);
    }
}

}  // namespace

std::vector<GridText> layOutTexts(const std::vector<DrawnText>& drawn, int screenHeight, int columns, int rows) {
    if (columns <= 0 || rows <= 0) return {};
    std::vector<GridText> texts;
    texts.reserve(drawn.size());
    for (const auto& text : drawn) texts.push_back(placed(text, columns));
    auto lines = linesOf(drawn, screenHeight, rows);
    separate(lines, texts, rows);
    std::vector<bool> shown(texts.size(), false);
    for (const auto& line : lines)
        for (const auto i : line.members) {
            texts[i].row = line.row;
            shown[i] = true;
        }
    std::vector<GridText> visible;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (shown[i]) visible.push_back(std::move(texts[i]));
    return visible;
}

}  // namespace varnel::platform
