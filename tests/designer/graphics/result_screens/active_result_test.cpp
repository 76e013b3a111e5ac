/*
 * Tests ShowActiveResult on Sallen-Key chains from testing::activeDesign, taking the response ('D'
 * for low-pass, 'H' for high-pass), the order and the letter of the equal-valued element. It
 * compares the texts the screen writes (position and string) and the schematic band with what the
 * section drawing functions produce. Tests that change normalized values or section common values
 * call listParts again before showing, so the listed elements follow the change. Texts are split
 * at kSchematicTop and kSchematicBottom: the title, gain line, listing and edge frequencies lie
 * outside the band and the element labels inside it. Each case builds its own Pc with graphics
 * from the design's state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "designer/graphics/active_sections.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/result_screens.h"
#include "tests/designer/graphics/result_screens/reference_picture.h"
#include "tests/designer/graphics/result_screens/result_designs.h"

namespace varnel {
namespace {

using testing::ScreenText;

// What the screen writes outside the schematic band.
std::vector<ScreenText> textsAroundSchematic(const platform::GraphicsAdapter& graphics) {
    // Keeps only texts strictly above or below the schematic band; labels inside the band are
    // dropped.
    std::vector<ScreenText> texts;
    for (const auto& text : testing::screenTexts(graphics))
        if (text.y < testing::kSchematicTop || text.y > testing::kSchematicBottom) texts.push_back(text);
    return texts;
}

// Butterworth order 2 with equal resistors and A = 1: x1 = 1/sqrt 2, x2 = sqrt 2.
testing::ActiveResult butterworthEqualR(char response, const std::string& unit, Real edgeFrequency) {
    testing::ActiveResult design = testing::activeDesign(response, 2, 'R');
    design.state.frequencyUnit = unit;
    design.state.edgeEntry = {edgeFrequency, 2 * edgeFrequency};
    // The edge is stored in hertz: 1 kHz becomes 1000 Hz, and 1000 in Hz gives the same value. The
    // second edge entry, twice the first, supplies the f2 line.
    design.chain.edgeHz = edgeFrequency * hertzPerUnit(unit);
    // Index 0 is unused; indices 1 and 2 hold x1 and x2.
    design.chain.normalizedValue = {0, 0.70710678118, 1.41421356237};
    testing::listParts(design.chain);
    return design;
}

TEST(ActiveResult, OrderTwoShowsGainListingAndOnlyTwoEdges) {
    auto [state, chain] = butterworthEqualR('D', "kHz", 1);
    auto pc = testing::pcWithGraphics(state);
    ShowActiveResult(*pc, state, chain);
    // With R = 10 kΩ and 1000 Hz, C1 = 0.70711 / (10 kΩ × 2π × 1000) = 11.254 nF, and x2 = 1.41421
    // doubles it to 22.508 nF.
    const std::vector<ScreenText> expected = {
        {312, 18, " Butherworth  2nd order low-pass"},
        {190, 55, "A =   1.000"},
        {400, 55, "Overall gain is  0.00 dB;"},
        {30, 260, "C1 =  11.254 nF"},
        {250, 260, "R1 =  10.000 kΩ"},
        {30, 272, "C2 =  22.508 nF"},
        {250, 272, "R2 =  10.000 kΩ"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
    };
    EXPECT_EQ(textsAroundSchematic(pc->graphics), expected);
    // Every text below the title row (y 18) is drawn in colour 1.
    for (const auto& drawn : pc->graphics.texts())
        if (drawn.y > 18) {
            EXPECT_EQ(drawn.color, 1) << platform::fromPc(drawn.text);
        }
}

// 1 kHz and 1000 Hz give the same elements, 1 Hz elements a thousand times
// larger.
TEST(ActiveResult, FrequencyUnitScalesTheSolvedElements) {
    const struct {
        std::string unit;
        Real edgeFrequency;
        std::string c1, c2;
    } cases[] = {
        {"kHz", 1, "C1 =  11.254 nF", "C2 =  22.508 nF"},
        {"Hz", 1000, "C1 =  11.254 nF", "C2 =  22.508 nF"},
        {"Hz", 1, "C1 =  11.254 µF", "C2 =  22.508 µF"},
    };
    for (const auto& c : cases) {
        auto [state, chain] = butterworthEqualR('D', c.unit, c.edgeFrequency);
        auto pc = testing::pcWithGraphics(state);
        ShowActiveResult(*pc, state, chain);
        const auto listing = testing::listingTexts(pc->graphics);
        // Order 2 lists two rows of two elements, four texts, and indices 0 and 2 are the solved
        // capacitors.
        ASSERT_EQ(listing.size(), 4u);
        EXPECT_EQ(listing[0].text, c.c1) << c.unit << c.edgeFrequency;
        EXPECT_EQ(listing[2].text, c.c2) << c.unit << c.edgeFrequency;
    }
}

// A high-pass computes the same normalised values into the reciprocal
// elements: equal capacitors give R_i = 1 / (x_i V omega).
TEST(ActiveResult, HighPassListsReciprocalResistances) {
    auto [state, chain] = testing::activeDesign('H', 3, 'C');
    chain.normalizedValue = {0, 0.5, 1, 2};
    testing::listParts(chain);
    auto pc = testing::pcWithGraphics(state);
    ShowActiveResult(*pc, state, chain);
    // R1 = 1 / (0.5 × 10 nF × 2π × 1000 Hz) = 31.831 kΩ, where 1000 Hz is the f2 line. x = 1
    // halves it to 15.915 kΩ and x = 2 to 7957.747 Ω, which falls below 1 kΩ and is shown in plain
    // Ω.
    const std::vector<ScreenText> expected = {
        {312, 18, " Butherworth  3rd order high-pass"},
        {190, 55, "A =   1.000"},
        {400, 55, "Overall gain is  0.00 dB;"},
        {30, 260, "R1 =  31.831 kΩ"},
        {250, 260, "C1 =  10.000 nF"},
        {30, 272, "R2 =  15.915 kΩ"},
        {250, 272, "C2 =  10.000 nF"},
        {30, 284, "R3 = 7957.747 Ω"},
        {250, 284, "C3 =  10.000 nF"},
        {450, 270, "f1 = 500.000 Hz"},
        {450, 286, "f2 = 1000.000 Hz"},
    };
    EXPECT_EQ(textsAroundSchematic(pc->graphics), expected);
}

// Every op amp has the gain A, so the chain has m times A in dB.
TEST(ActiveResult, OverallGainIsTheSectionsGainInDecibels) {
    const struct {
        Real amplification;
        int order;
        std::string a, gain;
    } cases[] = {
        {1, 2, "A =   1.000", "Overall gain is  0.00 dB;"},
        {2, 3, "A =   2.000", "Overall gain is  6.02 dB;"},
        {2, 6, "A =   2.000", "Overall gain is 18.06 dB;"},
        {1.5, 5, "A =   1.500", "Overall gain is  7.04 dB;"},
        {0.5, 4, "A =   0.500", "Overall gain is -12.04 dB;"},
        {1234.5, 6, "A = 1234.500", "Overall gain is 185.49 dB;"},
    };
    for (const auto& c : cases) {
        auto [state, chain] = testing::activeDesign('D', c.order, 'C');
        chain.gain = c.amplification;
        auto pc = testing::pcWithGraphics(state);
        ShowActiveResult(*pc, state, chain);
        const auto texts = testing::screenTexts(pc->graphics);
        ASSERT_GE(texts.size(), 3u);
        // Index 0 is the title, so the amplification and the overall gain are the next two texts,
        // both on row 55.
        EXPECT_EQ(texts[1], (ScreenText{190, 55, c.a}));
        EXPECT_EQ(texts[2], (ScreenText{400, 55, c.gain}));
    }
}

// The common value of each section: V for the last section and the
// first-order one before it, V K1 for the middle, V K2 for the first of three.
TEST(ActiveResult, EqualValuedColumnShowsEachSectionsCommonValue) {
    const struct {
        int order;
        std::vector<std::string> column;
    } cases[] = {
        {3, {"C1 =  10.000 nF", "C2 =  10.000 nF", "C3 =  10.000 nF"}},
        {4, {"C1 =  10.000 nF", "C2 =  10.000 nF", "C3 =  22.000 nF", "C4 =  22.000 nF"}},
        {5, {"C1 =  10.000 nF", "C2 =  10.000 nF", "C3 =  22.000 nF", "C4 =  22.000 nF", "C5 =  22.000 nF"}},
        {6,
         {"C1 =  10.000 nF", "C2 =  10.000 nF", "C3 =  22.000 nF", "C4 =  22.000 nF", "C5 =  47.000 nF",
          "C6 =  47.000 nF"}},
    };
    for (const auto& c : cases) {
        auto [state, chain] = testing::activeDesign('D', c.order, 'C');
        const double values[] = {10e-9, 22e-9, 47e-9};
        // Section numbers start at 1, so sections 1, 2 and 3 get 10, 22 and 47 nF. Order 4
        // therefore lists C1 and C2 at 10 nF and C3 and C4 at 22 nF. In order 5, C5 joins C3 and
        // C4 at 22 nF.
        for (filter::SallenKeySection& section : chain.sections) section.commonValue = values[section.number - 1];
        testing::listParts(chain);
        auto pc = testing::pcWithGraphics(state);
        ShowActiveResult(*pc, state, chain);
        std::vector<std::string> column;
        for (const auto& line : testing::listingTexts(pc->graphics))
            if (line.x == 250) column.push_back(line.text);
        EXPECT_EQ(column, c.column) << c.order;
    }
}

// Row i: the solved element at x 30 and the equal-valued one at x 250.
TEST(ActiveResult, ListingHasOneRowPerIndex) {
    for (char response : {'D', 'H'}) {
        for (char kind : {'C', 'R'}) {
            for (int n = 2; n <= 6; ++n) {
                auto [state, chain] = testing::activeDesign(response, n, kind);
                auto pc = testing::pcWithGraphics(state);
                ShowActiveResult(*pc, state, chain);
                const auto listing = testing::listingTexts(pc->graphics);
                // The listing holds 2n texts: the solved element of index i comes first, then the
                // equal-valued element of the same index.
                ASSERT_EQ(listing.size(), static_cast<std::size_t>(2 * n));
                const char solvedLetter = kind == 'C' ? 'R' : 'C';
                for (int i = 1; i <= n; ++i) {
                    const std::string index = std::to_string(i) + " = ";
                    const ScreenText& solved = listing[2 * (i - 1)];
                    const ScreenText& equal = listing[2 * (i - 1) + 1];
                    // rfind(prefix, 0) == 0 tests that the text starts with the letter, the index
                    // and " = ". The solved letter is whichever of C and R is not the equal-valued
                    // one.
                    EXPECT_EQ(solved.text.rfind(solvedLetter + index, 0), 0u) << solved.text;
                    EXPECT_EQ(equal.text.rfind(kind + index, 0), 0u) << equal.text;
                    EXPECT_EQ(solved.x, 30);
                    EXPECT_EQ(equal.x, 250);
                    // Rows are 12 pixels apart from y 260, so index 3 sits at y 284.
                    EXPECT_EQ(solved.y, 260 + 12 * (i - 1));
                    EXPECT_EQ(equal.y, solved.y);
                }
            }
        }
    }
}

// The schematic band of the screen is the chain of the response at its
// reference point and nothing else.
TEST(ActiveResult, DrawsTheChainOfTheResponseAtItsReferencePoint) {
    const struct {
        char response;
        void (*draw)(Pc&, PenPosition&, int, int, int, int);
        int x0;
    } cases[] = {{'D', DrawLowPassSections, 260}, {'H', DrawHighPassSections, 320}};
    for (const auto& c : cases) {
        for (int n = 2; n <= 6; ++n) {
            auto [state, chain] = testing::activeDesign(c.response, n, 'C');
            auto pc = testing::pcWithGraphics(state);
            ShowActiveResult(*pc, state, chain);
            const std::string screen = testing::schematicPicture(pc->graphics, "");
            switchScreen(*pc, state, 'G');
            pc->graphics.setColor(1);
            // Redraws the chain alone on a freshly cleared graphics screen in colour 1, with n / 2
            // sections at the response's x0 and y 150. The comparison then holds only if the
            // result screen's band contains that chain and nothing else.
            c.draw(*pc, state.pen, n / 2, n, c.x0, 150);
            EXPECT_EQ(screen, testing::schematicPicture(pc->graphics, "")) << c.response << n;
        }
    }
}

}  // namespace
}  // namespace varnel
