/*
 * Finds lettering drawn as pixels on the graphics screen so that it can be shown as terminal text.
 * InkScreen splits the screen into ink and paper, and InkCounts sums the ink so that blank boxes
 * are skipped. glyphsOfSize tries an 8 x size cell at every pixel position and looks its ink
 * pattern up in a table built from the font. words joins the hits on one row into texts.
 * recognisedTexts searches double size first, then drops single-size hits inside those texts
 * before joining the rest.
 */
#include "platform/terminal_lettering.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/pc_font.h"

namespace varnel::platform {
namespace {

constexpr int kWidth = GraphicsAdapter::kWidth;
// Characters up to three blanks apart still belong to one text.
constexpr int kLargestGap = 4;

// One matched glyph: its top-left pixel, its font code and the one colour of its ink.
struct Found {
    int left, top;
    std::uint8_t code, colour;
};

// The screen as ink and paper: paper is the most common colour; the pixels
// of drawn texts count as paper, those texts are shown already.
class InkScreen {
public:
    explicit InkScreen(const GraphicsAdapter& graphics)
        : graphics_(graphics), height_(graphics.height()), ink_(static_cast<std::size_t>(kWidth) * height_) {
        std::array<int, 16> counts{};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < kWidth; ++x) ++counts[graphics.pixel(x, y)];
        // On a tie max_element keeps the lowest colour index as paper.
        const auto paper = std::max_element(counts.begin(), counts.end()) - counts.begin();
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < kWidth; ++x) ink_[index(x, y)] = graphics.pixel(x, y) != paper;
        // Blanking already drawn texts keeps them from being found a second time beside
        // graphics.texts().
        for (const DrawnText& text : graphics.texts()) clear(text);
    }

    int height() const { return height_; }
    // Pixels outside the screen count as paper, so glyphs touching the top or left edge still pass
    // glyphAt's paper checks.
    bool ink(int x, int y) const { return x >= 0 && x < kWidth && y >= 0 && y < height_ && ink_[index(x, y)]; }
    std::uint8_t colour(int x, int y) const { return graphics_.pixel(x, y); }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * kWidth + x; }

    void clear(const DrawnText& text) {
        // Example: size 2 with 5 characters blanks a box 16 pixels high and 80 wide, clipped to
        // the screen.
        const int size = 8 * text.size, width = size * static_cast<int>(text.text.size());
        for (int y = std::max(0, text.top); y < std::min(height_, text.top + size); ++y)
            for (int x = std::max(0, text.left); x < std::min(kWidth, text.left + width); ++x) ink_[index(x, y)] = false;
    }

    const GraphicsAdapter& graphics_;
    int height_;
    std::vector<bool> ink_;
};

// The glyphs worth finding: printable ASCII and the unit letters µ and Ω.
std::unordered_map<std::uint64_t, std::uint8_t> glyphTable(const GraphicsAdapter& graphics) {
    std::unordered_map<std::uint64_t, std::uint8_t> table;
    const auto add = [&](std::uint8_t code, const std::uint8_t* rows) {
        std::uint64_t key = 0;
        // The first font row ends in the top byte, the same order glyphAt builds its key in.
        for (int row = 0; row < 8; ++row) key = key << 8 | rows[row];
        // emplace keeps the first code when two glyphs share a pattern.
        table.emplace(key, code);
    };
    // kGlyphs8x8 holds 8 row bytes per code, so code c starts at c * 8.
    for (int code = '!'; code <= '~'; ++code) add(static_cast<std::uint8_t>(code), &kGlyphs8x8[code * 8]);
    for (const std::uint8_t code : {std::uint8_t{230}, std::uint8_t{234}})
        add(code, graphics.upperGlyphs() + (code - 128) * 8);
    return table;
}

// One glyph of `size` at (left, top): its pixels in one colour, each font
// pixel a solid square, with paper on its left and above it.
bool glyphAt(const InkScreen& screen, int left, int top, int size, std::uint64_t& key) {
    // A hit that begins inside a larger ink shape is refused, because the column left of the cell
    // and the row above it must be paper.
    for (int i = 0; i < 8 * size; ++i)
        if (screen.ink(left - 1, top + i) || screen.ink(left + i, top - 1)) return false;
    key = 0;
    bool any = false;
    for (int row = 0; row < 8; ++row) {
        std::uint8_t bits = 0;
        for (int column = 0; column < 8; ++column) {
            const int x = left + column * size, y = top + row * size;
            const bool ink = screen.ink(x, y);
            // Every pixel of the size x size square must match its top-left pixel. Example for
            // size 2: d = 1, 2, 3 gives offsets (1,0), (0,1), (1,1). For size 1 the loop is empty.
            for (int d = 1; d < size * size; ++d)
                if (screen.ink(x + d % size, y + d / size) != ink) return false;
            if (ink) bits = static_cast<std::uint8_t>(bits | (0x80 >> column));
            any = any || ink;
        }
        key = key << 8 | bits;
    }
    // A cell with no ink matches nothing.
    return any;
}

// How many ink pixels lie above and left of each point, so that empty paper
// is passed at once.
class InkCounts {
public:
    explicit InkCounts(const InkScreen& screen)
        : height_(screen.height()), sums_(static_cast<std::size_t>(kWidth + 1) * (height_ + 1), 0) {
        // Summed-area table: entry (x+1, y+1) counts the ink in columns 0..x and rows 0..y, while
        // row 0 and column 0 stay zero.
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < kWidth; ++x)
                sums_[index(x + 1, y + 1)] =
                    sums_[index(x, y + 1)] + sums_[index(x + 1, y)] - sums_[index(x, y)] + (screen.ink(x, y) ? 1 : 0);
    }
    // Ink in the square from four corner lookups; the caller keeps the square inside the screen.
    int inBox(int left, int top, int size) const {
        return sums_[index(left + size, top + size)] - sums_[index(left, top + size)] -
               sums_[index(left + size, top)] + sums_[index(left, top)];
    }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * (kWidth + 1) + x; }
    int height_;
    std::vector<int> sums_;
};

// The colour of a glyph's pixels, if they all have one.
std::optional<std::uint8_t> glyphColour(const InkScreen& screen, int left, int top, int size) {
    std::optional<std::uint8_t> colour;
    // Only ink pixels are compared, so one stroke in another colour rejects the glyph.
    for (int y = top; y < top + 8 * size; ++y)
        for (int x = left; x < left + 8 * size; ++x) {
            if (!screen.ink(x, y)) continue;
            if (colour && *colour != screen.colour(x, y)) return std::nullopt;
            colour = screen.colour(x, y);
        }
    return colour;
}

std::vector<Found> glyphsOfSize(const InkScreen& screen, const InkCounts& counts,
                                const std::unordered_map<std::uint64_t, std::uint8_t>& table, int size) {
    std::vector<Found> found;
    const int cell = 8 * size;
    // Every pixel position is tried, not just a grid, because graphics text can start anywhere.
    for (int top = 0; top + cell <= screen.height(); ++top) {
        for (int left = 0; left + cell <= kWidth; ++left) {
            if (counts.inBox(left, top, cell) == 0) continue;
            std::uint64_t key = 0;
            if (!glyphAt(screen, left, top, size, key)) continue;
            const auto glyph = table.find(key);
            if (glyph == table.end()) continue;
            if (const auto colour = glyphColour(screen, left, top, size))
                found.push_back({left, top, glyph->second, *colour});
        }
    }
    return found;
}

// Glyphs on one pixel row, in one colour, a whole number of cells apart
// (the gaps are blanks) make one text.
std::vector<DrawnText> words(std::vector<Found> found, int size) {
    // Sorted by row, then column, so that neighbours on one row follow each other.
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    const int cell = 8 * size;
    std::vector<DrawnText> texts;
    std::size_t first = 0;
    while (first < found.size()) {
        std::size_t last = first;
        std::string text(1, static_cast<char>(found[first].code));
        while (last + 1 < found.size()) {
            const Found& next = found[last + 1];
            // Example with size 1 (cell 8): lefts 10 and 26 give a gap of 16, two cells, and one
            // blank goes between. A gap of 12 is no whole number of cells, and a gap of 48 exceeds
            // kLargestGap; either one ends the text.
            const int gap = next.left - found[last].left;
            if (next.top != found[first].top || next.colour != found[first].colour || gap % cell != 0 ||
                gap / cell < 1 || gap / cell > kLargestGap)
                break;
            text.append(static_cast<std::size_t>(gap / cell - 1), ' ').push_back(static_cast<char>(next.code));
            ++last;
        }
        // A lone glyph or a run without a letter or digit is dropped, so stray shapes that happen
        // to match punctuation are not shown.
        const bool word = last > first && std::any_of(text.begin(), text.end(), [](char ch) {
            return std::isalnum(static_cast<unsigned char>(ch)) != 0;
        });
        if (word) {
            DrawnText drawn;
            drawn.x = drawn.left = found[first].left;
            drawn.y = drawn.top = found[first].top;
            drawn.text = text;
            drawn.color = found[first].colour;
            drawn.size = size;
            // Large lettering is a title: it keeps its middle.
            if (size > 1) drawn.horizontalJustify = static_cast<int>(HorizontalJustify::Centre);
            texts.push_back(drawn);
        }
        // A dropped run loses all its glyphs; the search goes on after its last one.
        first = last + 1;
    }
    return texts;
}

// Only the glyph's top-left corner is tested against the text's box.
bool inside(const Found& glyph, const DrawnText& text) {
    const int size = 8 * text.size;
    return glyph.left >= text.left && glyph.left < text.left + size * static_cast<int>(text.text.size()) &&
           glyph.top >= text.top && glyph.top < text.top + size;
}

}  // namespace

std::vector<DrawnText> recognisedTexts(const GraphicsAdapter& graphics) {
    const InkScreen screen(graphics);
    const InkCounts counts(screen);
    const auto table = glyphTable(graphics);
    // Double size goes first, so single-size hits inside a large text are taken as parts of it and
    // erased below. The large texts also come first in the result.
    auto texts = words(glyphsOfSize(screen, counts, table, 2), 2);
    auto small = glyphsOfSize(screen, counts, table, 1);
    std::erase_if(small, [&](const Found& glyph) {
        return std::any_of(texts.begin(), texts.end(), [&](const DrawnText& large) { return inside(glyph, large); });
    });
    for (auto& text : words(std::move(small), 1)) texts.push_back(std::move(text));
    return texts;
}

}  // namespace varnel::platform
