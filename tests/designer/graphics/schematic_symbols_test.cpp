/*
 * Draws each schematic primitive at the anchor (100, 100) on a fresh VGA screen and checks four
 * things. These are the coordinate it returns, that the line width is back to normal, that every
 * set pixel lies inside the case's region, and that the region's picture from frameArt equals the
 * checked-in fixture. Cases with a label also check the position, text and justification of its
 * one text, and that justification is left centred. A separate test shows that a two-digit label
 * index keeps its anchor and grows left.
 */
#include "designer/graphics/schematic_symbols.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>

#include "tests/platform/graphics/frame_art.h"
#include "tests/support/program_run.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using platform::HorizontalJustify;
using platform::VerticalJustify;

constexpr int kAnchorX = 100, kAnchorY = 100;

// An expected label: its anchor, text and horizontal justification. Vertical justification is
// always expected to be centred.
struct Label {
    int x, y;
    const char* text;
    HorizontalJustify horizontal;
};

struct SymbolCase {
    const char* name;  // also the name of its picture in fixtures/
    // Wraps each primitive into one signature. Primitives that return nothing give an empty
    // optional, which is compared with returns.
    std::function<std::optional<int>(Pc&, const PenPosition&)> draw;
    std::optional<int> returns;
    std::optional<Label> label;
    int left, top, right, bottom;  // the pictured region, relative to the anchor
};

std::ostream& operator<<(std::ostream& out, const SymbolCase& symbol) { return out << symbol.name; }

std::filesystem::path fixturePath(const char* name) {
    return testing::sourceDir() / "tests/designer/graphics/fixtures" / (std::string(name) + ".txt");
}

// A missing fixture gives no rows, so the comparison fails instead of throwing.
std::vector<std::string> readFixture(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> rows;
    for (std::string row; std::getline(in, row);) rows.push_back(row);
    return rows;
}

class Symbols : public ::testing::TestWithParam<SymbolCase> {};

// The pictures are checked in under fixtures/; VARNEL_WRITE_FIXTURES=1 writes
// them anew from the drawing (to be inspected before committing).
TEST_P(Symbols, DrawTheirPictureAndReturnTheNextCoordinate) {
    const auto& symbol = GetParam();
    auto pc = testing::makeScriptedPc("");
    pc->graphics.initGraph(platform::kVgaDriver, 2);
    const auto returned = symbol.draw(*pc, PenPosition{kAnchorX, kAnchorY});
    EXPECT_EQ(returned, symbol.returns);
    // Each primitive must restore the normal line width after drawing.
    EXPECT_EQ(pc->graphics.lineWidth(), platform::LineWidth::Normal);
    const auto picture = testing::frameArt(pc->graphics, kAnchorX + symbol.left, kAnchorY + symbol.top,
                                           kAnchorX + symbol.right, kAnchorY + symbol.bottom);
    // countSet counts the whole screen, so if any pixel lies outside the region the two counts
    // differ.
    EXPECT_EQ(testing::countSet(pc->graphics),
              static_cast<int>(testing::setPixels(pc->graphics, kAnchorX + symbol.left, kAnchorY + symbol.top,
                                                  kAnchorX + symbol.right, kAnchorY + symbol.bottom)
                                   .size()))
        << "the symbol reaches outside its pictured region";
    // Any value of VARNEL_WRITE_FIXTURES selects writing, not only 1.
    if (std::getenv("VARNEL_WRITE_FIXTURES") != nullptr) {
        std::ofstream out(fixturePath(symbol.name));
        for (const auto& row : picture) out << row << '\n';
        GTEST_SKIP() << "wrote " << fixturePath(symbol.name);
    }
    EXPECT_EQ(picture, readFixture(fixturePath(symbol.name)));

    const auto& texts = pc->graphics.texts();
    if (!symbol.label) {
        EXPECT_TRUE(texts.empty());
        return;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, symbol.label->x);
    EXPECT_EQ(texts[0].y, symbol.label->y);
    EXPECT_EQ(texts[0].text, symbol.label->text);
    // The recorded justification is an int, so the enum is cast for the comparison.
    EXPECT_EQ(texts[0].horizontalJustify, static_cast<int>(symbol.label->horizontal));
    EXPECT_EQ(texts[0].verticalJustify, static_cast<int>(VerticalJustify::Centre));
    // Even after a right-aligned label, the justification is left at centre for the next caller.
    EXPECT_EQ(pc->graphics.horizontalJustify(), HorizontalJustify::Centre);
    EXPECT_EQ(pc->graphics.verticalJustify(), VerticalJustify::Centre);
}

// The returned coordinate is the next free x for horizontal pieces and the next y for vertical
// ones. A horizontal inductor or capacitor advances 33 pixels and a horizontal resistor 46. A
// vertical inductor or capacitor advances 53 and a vertical resistor 43. A wire advances by its
// length, and ground returns its y unchanged.
const SymbolCase kSymbols[] = {
    {"node", [](Pc& pc, const PenPosition& p) { DrawNode(pc, p.x, p.y); return std::optional<int>(); },
     std::nullopt, std::nullopt, -4, -4, 4, 4},
    {"terminal", [](Pc& pc, const PenPosition& p) { DrawTerminal(pc, p.x, p.y); return std::optional<int>(); },
     std::nullopt, std::nullopt, -4, -4, 4, 4},
    {"wire", [](Pc& pc, const PenPosition& p) { return std::optional(DrawWire(pc, p, 20)); },
     kAnchorX + 20, std::nullopt, -2, -2, 22, 2},
    {"branch_down", [](Pc& pc, const PenPosition& p) { return std::optional(DrawBranchDown(pc, p)); },
     kAnchorY + 10, std::nullopt, -4, -4, 4, 12},
    {"branch_up", [](Pc& pc, const PenPosition& p) { return std::optional(DrawBranchUp(pc, p)); },
     kAnchorY - 10, std::nullopt, -4, -12, 7, 4},
    {"node_through", [](Pc& pc, const PenPosition& p) { return std::optional(DrawNodeThrough(pc, p)); },
     kAnchorY - 20, std::nullopt, -4, -22, 4, 22},
    {"ground", [](Pc& pc, const PenPosition& p) { return std::optional(DrawGround(pc, p)); },
     kAnchorY, std::nullopt, -7, -3, 7, 3},
    {"amplifier", [](Pc& pc, const PenPosition& p) { DrawAmplifier(pc, p.x, p.y); return std::optional<int>(); },
     std::nullopt, Label{75, 100, "+A", HorizontalJustify::Centre}, -42, -22, 2, 22},
    {"inductor_horizontal",
     [](Pc& pc, const PenPosition& p) { return std::optional(DrawInductorHorizontal(pc, p, 1)); },
     kAnchorX + 33, Label{118, 82, "L1", HorizontalJustify::Centre}, -2, -24, 35, 6},
    {"inductor_vertical", [](Pc& pc, const PenPosition& p) { return std::optional(DrawInductorVertical(pc, p, 2)); },
     kAnchorY + 53, Label{89, 122, "L2", HorizontalJustify::Right}, -30, -2, 12, 55},
    {"capacitor_horizontal",
     [](Pc& pc, const PenPosition& p) { return std::optional(DrawCapacitorHorizontal(pc, p, 3)); },
     kAnchorX + 33, Label{125, 85, "C3", HorizontalJustify::Right}, -2, -21, 35, 12},
    {"capacitor_vertical",
     [](Pc& pc, const PenPosition& p) { return std::optional(DrawCapacitorVertical(pc, p, 4)); },
     kAnchorY + 53, Label{98, 135, "C4", HorizontalJustify::Right}, -20, -2, 12, 55},
    {"resistor_horizontal",
     [](Pc& pc, const PenPosition& p) { return std::optional(DrawResistorHorizontal(pc, p, 5)); },
     kAnchorX + 46, Label{130, 115, "R5", HorizontalJustify::Right}, -2, -7, 48, 20},
    {"resistor_vertical", [](Pc& pc, const PenPosition& p) { return std::optional(DrawResistorVertical(pc, p, 6)); },
     kAnchorY + 43, Label{93, 123, "R6", HorizontalJustify::Right}, -25, -2, 6, 45},
};

// Test names come from the case names, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllPrimitives, Symbols, ::testing::ValuesIn(kSymbols),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SymbolLabels, TwoDigitIndexesKeepTheAnchorAndGrowLeftWhenRightAligned) {
    auto pc = testing::makeScriptedPc("");
    pc->graphics.initGraph(platform::kVgaDriver, 2);
    // Draws C1, then after setGraphMode clears the screen, draws C10 at the same anchor. Rows 130
    // to 140 left of x 100 hold the label.
    DrawCapacitorVertical(*pc, PenPosition{100, 100}, 1);
    const auto one = testing::setPixels(pc->graphics, 0, 130, 99, 140);
    pc->graphics.setGraphMode(2);
    DrawCapacitorVertical(*pc, PenPosition{100, 100}, 10);
    const auto ten = testing::setPixels(pc->graphics, 0, 130, 99, 140);
    // The label's x stays 98 for both indexes. texts()[0] is C10, so the recorded texts were reset
    // along with the screen.
    EXPECT_EQ(pc->graphics.texts()[0].x, 98);
    EXPECT_EQ(pc->graphics.texts()[0].text, "C10");
    // Both minimums start at 1000, beyond the screen width, so any pixel lowers them.
    int leftOne = 1000, leftTen = 1000;
    for (auto [x, y] : one) leftOne = std::min(leftOne, x);
    for (auto [x, y] : ten) leftTen = std::min(leftTen, x);
    EXPECT_EQ(leftOne, 82);  // "C1" ends at x 97
    // The extra digit moves the left edge 8 pixels, from 82 to 74.
    EXPECT_EQ(leftTen, 74);
}

}  // namespace
}  // namespace varnel
