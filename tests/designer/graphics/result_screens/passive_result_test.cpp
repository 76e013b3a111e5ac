/*
 * Checks the passive result screen drawn by ShowPassiveResult. Each test builds a finished design
 * with its dialog state. The design is either the Butterworth worked example below or a Chebyshev
 * design from passiveDesign. The test then opens graphics on a scripted PC with pcWithGraphics and
 * draws the screen once. The recorded texts are compared: the title, impedances, schematic labels,
 * component listing and band edges. The listing is checked both case by case and against its
 * layout rule for every response, ladder form and order 1 to 10. The last test compares the
 * schematic band with the ladder drawn on its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/passive_ladders.h"
#include "designer/graphics/result_screens.h"
#include "tests/designer/graphics/result_screens/reference_picture.h"
#include "tests/designer/graphics/result_screens/result_designs.h"

namespace varnel {
namespace {

using testing::ScreenText;

// Butterworth low-pass, order 3, T, 50 ohm, 3 dB at 1 kHz, stop band from 2 kHz.
testing::PassiveResult workedExample() {
    testing::PassiveResult design;
    DesignState& state = design.state;
    state.filterKind = filter::FilterKind::Passive;
    state.approximation = filter::Approximation::Butterworth;
    state.response = filter::Response::LowPass;
    state.responseName = "low-pass";
    state.passAttenuationEntry = -3;
    state.stopAttenuationEntry = -15;
    state.frequencyUnit = "kHz";
    state.edgeEntry = {1, 2};
    // requirementsOf turns the entries above into the filter library's requirements. The estimated
    // order is passed on, but the prototype itself is computed for order 3 and -3 dB, which
    // matches the three elements the test expects.
    const filter::Requirements requirements = requirementsOf(state);
    design.ladder = filter::designLadder(requirements, filter::estimateOrder(requirements),
                                         filter::computePrototype(state.approximation, 3, -3), {50, filter::LadderForm::T});
    return design;
}

TEST(PassiveResult, WorkedExampleShowsTitleImpedancesSchematicListingAndEdges) {
    auto [state, ladder] = workedExample();
    auto pc = testing::pcWithGraphics(state);
    ShowPassiveResult(*pc, state, ladder);
    // The expected texts are in drawing order: the title, Rin and Rout, the schematic labels L1,
    // C2 and L3, three listing lines in two columns at x 30 and 250 with the third element on row
    // 272, and the two edges. L1 and L3 show the same value, as the order-3 Butterworth prototype
    // is symmetric.
    const std::vector<ScreenText> expected = {
        {312, 18, " Butherworth  3rd order low-pass"},
        {140, 55, "Rin = 50.000"},
        {540, 55, "Rout = 50.000"},
        {300, 132, "L1"},
        {323, 195, "C2"},
        {353, 132, "L3"},
        {30, 260, "L1 =   7.951 mH"},
        {250, 260, "C2 =   6.361 µF"},
        {30, 272, "L3 =   7.951 mH"},
        {450, 270, "f1 =   1.000 kHz"},
        {450, 286, "f2 =   2.000 kHz"},
    };
    EXPECT_EQ(testing::screenTexts(pc->graphics), expected);

    // screenTexts keeps only position and text, so colour, size and justification are read from
    // the adapter's own records. The ASSERT guards the fixed indexes used below.
    const auto& drawn = pc->graphics.texts();
    ASSERT_EQ(drawn.size(), expected.size());
    EXPECT_EQ(drawn[0].color, 4);
    EXPECT_EQ(drawn[0].size, 2);
    for (std::size_t k = 1; k < drawn.size(); ++k) {
        EXPECT_EQ(drawn[k].color, 1) << k;
        EXPECT_EQ(drawn[k].size, 1) << k;
        EXPECT_EQ(drawn[k].verticalJustify, 1) << k;
    }
    // Justification codes are 0 left, 1 centre and 2 right. Counting in the order of the expected
    // list, index 1 is Rin, 2 is Rout and 9 is f1.
    EXPECT_EQ(drawn[1].horizontalJustify, 1) << "Rin centred";
    EXPECT_EQ(drawn[2].horizontalJustify, 2) << "Rout ends at x 540";
    EXPECT_EQ(drawn[9].horizontalJustify, 0) << "edges left-aligned";
    // The screen is left with background colour 7.
    EXPECT_EQ(pc->graphics.bkColor(), 7);
}

// One listing layout to check. It holds the response and ladder letters as in result_designs.h,
// the order, and the expected listing lines with their values cut off by namesOnly.
struct ListingCase {
    char response;
    char configuration;
    int order;
    std::vector<ScreenText> listing;  // the values are left out: "L1 =" only
};

// Lets gtest name a failing parameter by its letters and order, for example "Z P 3".
void PrintTo(const ListingCase& c, std::ostream* out) {
    *out << c.response << ' ' << c.configuration << ' ' << c.order;
}

class ListingPositions : public ::testing::TestWithParam<ListingCase> {};

// Keeps each line up to and including the "=" of " = ". In "L1 =   7.951 mH", find gives 2, so
// substr(0, 4) is "L1 =". Only lines from listingTexts, which all contain " = ", are passed in.
std::vector<ScreenText> namesOnly(std::vector<ScreenText> listing) {
    for (auto& line : listing) line.text = line.text.substr(0, line.text.find(" = ") + 2);
    return listing;
}

TEST_P(ListingPositions, StandInTwoColumnsInIndexOrder) {
    const ListingCase& c = GetParam();
    auto [state, ladder] = testing::passiveDesign(c.response, c.configuration, c.order);
    auto pc = testing::pcWithGraphics(state);
    ShowPassiveResult(*pc, state, ladder);
    EXPECT_EQ(namesOnly(testing::listingTexts(pc->graphics)), c.listing);
}

// The cases cover single-element orders and both starting letters, with C first for Pi low-pass
// and T high-pass. They also cover band ladders whose L and C pairs start 4 below their base row:
// 264 for band-pass and 274 for band-reject, with the third pair 28 lower at 302.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ListingPositions,
    ::testing::Values(
        ListingCase{'D', 'T', 1, {{30, 260, "L1 ="}}},
        ListingCase{'D', 'P', 1, {{30, 260, "C1 ="}}},
        ListingCase{'H', 'T', 3, {{30, 260, "C1 ="}, {250, 260, "L2 ="}, {30, 272, "C3 ="}}},
        ListingCase{'H', 'P', 2, {{30, 260, "L1 ="}, {250, 260, "C2 ="}}},
        ListingCase{'D', 'P', 5,
                    {{30, 260, "C1 ="}, {250, 260, "L2 ="}, {30, 272, "C3 ="}, {250, 272, "L4 ="}, {30, 284, "C5 ="}}},
        ListingCase{'P', 'T', 2, {{30, 264, "L1 ="}, {30, 276, "C1 ="}, {250, 264, "L2 ="}, {250, 276, "C2 ="}}},
        ListingCase{'Z', 'P', 3,
                    {{30, 274, "L1 ="},
                     {30, 286, "C1 ="},
                     {250, 274, "L2 ="},
                     {250, 286, "C2 ="},
                     {30, 302, "L3 ="},
                     {30, 314, "C3 ="}}}));

// Single elements: line (i - 1) div 2 from y 260; pairs: L at s + 4 + 28 ((i - 1)
// div 2), C 12 below, s = 260 (band-pass) or 270 (band-reject). Odd i at x 30,
// even i at x 250. The letters follow the ladder and the units the letters.
TEST(PassiveResult, ListingOfEveryOrderFollowsTheColumnRule) {
    // Covers 4 responses, 2 ladder forms and orders 1 to 10, which is 80 screens.
    for (char response : {'D', 'H', 'P', 'Z'}) {
        for (char configuration : {'T', 'P'}) {
            for (int n = 1; n <= 10; ++n) {
                auto [state, ladder] = testing::passiveDesign(response, configuration, n);
                auto pc = testing::pcWithGraphics(state);
                ShowPassiveResult(*pc, state, ladder);
                const auto listing = testing::listingTexts(pc->graphics);
                // Band-pass and band-reject list an L and a C for each index, giving 2n lines. The
                // other responses list one element per index.
                const bool pairs = response == 'P' || response == 'Z';
                ASSERT_EQ(listing.size(), static_cast<std::size_t>(pairs ? 2 * n : n));
                for (int i = 1; i <= n; ++i) {
                    const int x = i % 2 == 1 ? 30 : 250;
                    const int row = (i - 1) / 2;
                    std::vector<ScreenText> lines;
                    if (pairs) {
                        // For example, band-pass with i = 3 is on row 1, with L at 260 + 4 + 28 =
                        // 292 and C at 304.
                        const int top = (response == 'P' ? 260 : 270) + 4 + 28 * row;
                        lines = {listing[2 * (i - 1)], listing[2 * (i - 1) + 1]};
                        const std::string name = std::to_string(i) + " = ";
                        // After the letter the text must read "i = ". This also checks two-digit
                        // indexes such as "10 = ".
                        EXPECT_EQ(lines[0].text.substr(1, name.size()), name) << lines[0].text;
                        EXPECT_EQ(lines[0].text[0], 'L');
                        EXPECT_EQ(lines[1].text.substr(1, name.size()), name) << lines[1].text;
                        EXPECT_EQ(lines[1].text[0], 'C');
                        EXPECT_EQ(lines[0].y, top);
                        EXPECT_EQ(lines[1].y, top + 12);
                    } else {
                        lines = {listing[i - 1]};
                        // The letter alternates with i. For high-pass T, i = 1 gives C and i = 2
                        // gives L, as in "C1", "L2", "C3".
                        const bool startsWithC =
                            (response == 'D' && configuration == 'P') || (response == 'H' && configuration == 'T');
                        const char letter = (i % 2 == 1) == startsWithC ? 'C' : 'L';
                        EXPECT_EQ(lines[0].text[0], letter);
                        // Single elements are 12 rows apart, so i = 5 is on row 2 at y 284.
                        EXPECT_EQ(lines[0].y, 260 + 12 * row);
                    }
                    for (const auto& line : lines) {
                        EXPECT_EQ(line.x, x) << line.text;
                        // The unit is the text's last character: henries for L and farads for C,
                        // as in "mH" and "µF".
                        EXPECT_EQ(line.text.back(), line.text[0] == 'L' ? 'H' : 'F') << line.text;
                    }
                }
            }
        }
    }
}

// Order 10 on an EGA adapter lands on row 4 in the even column. L10 is at 260 + 4 + 112 = 376 for
// band-pass and at 386 for band-reject, with each C 12 below.
TEST(PassiveResult, OrderTenPairsEndAtTheFootOfTheListing) {
    for (const auto& [response, lastL, lastC] : {std::tuple{'P', 376, 388}, std::tuple{'Z', 386, 398}}) {
        auto [state, ladder] = testing::passiveDesign(response, 'T', 10);
        auto pc = testing::pcWithGraphics(state, platform::AdapterKind::Ega);
        ShowPassiveResult(*pc, state, ladder);
        const auto listing = testing::listingTexts(pc->graphics);
        ASSERT_EQ(listing.size(), 20u);
        EXPECT_EQ(namesOnly({listing[18], listing[19]}),
                  (std::vector<ScreenText>{{250, lastL, "L10 ="}, {250, lastC, "C10 ="}}));
    }
}

// The edges come from the entries passiveDesign sets: 10 and 20 for low-pass, 5 and 10 for
// high-pass, and the four band edges. Each is on its own line, 16 below the last, starting from y
// 270.
TEST(PassiveResult, BandFiltersShowFourEdgesAndTheOthersTwo) {
    const struct {
        char response;
        std::vector<ScreenText> edges;
    } cases[] = {
        {'D', {{450, 270, "f1 =  10.000 MHz"}, {450, 286, "f2 =  20.000 MHz"}}},
        {'H', {{450, 270, "f1 =   5.000 MHz"}, {450, 286, "f2 =  10.000 MHz"}}},
        {'P',
         {{450, 270, "f1 =   8.000 MHz"},
          {450, 286, "f2 =   9.000 MHz"},
          {450, 302, "f3 =  11.000 MHz"},
          {450, 318, "f4 =  12.375 MHz"}}},
        {'Z',
         {{450, 270, "f1 =   8.000 MHz"},
          {450, 286, "f2 =   9.000 MHz"},
          {450, 302, "f3 =  11.000 MHz"},
          {450, 318, "f4 =  12.375 MHz"}}},
    };
    for (const auto& c : cases) {
        auto [state, ladder] = testing::passiveDesign(c.response, 'P', 4);
        // Only the displayed unit changes. The ladder was already designed from the kHz entries,
        // and the screen prints the entered numbers with this unit.
        state.frequencyUnit = "MHz";
        auto pc = testing::pcWithGraphics(state);
        ShowPassiveResult(*pc, state, ladder);
        std::vector<ScreenText> edges;
        for (const auto& text : testing::screenTexts(pc->graphics))
            if (text.text.rfind("f", 0) == 0) edges.push_back(text);
        EXPECT_EQ(edges, c.edges) << c.response;
    }
}

// The schematic band of the screen is the ladder of the response at its
// reference point and nothing else.
TEST(PassiveResult, DrawsTheLadderOfTheResponseAtItsReferencePoint) {
    // Each response is paired with the drawing function and reference point the screen is expected
    // to use, the same as in the ladder picture tests.
    const struct {
        char response;
        void (*draw)(Pc&, PenPosition&, const LadderShape&, int, int);
        int x0, y0;
    } cases[] = {{'D', DrawLowPassLadder, 320, 150},
                 {'H', DrawHighPassLadder, 320, 150},
                 {'P', DrawBandPassLadder, 300, 140},
                 {'Z', DrawBandRejectLadder, 300, 125}};
    for (const auto& c : cases) {
        auto [state, ladder] = testing::passiveDesign(c.response, 'T', 5);
        auto pc = testing::pcWithGraphics(state);
        ShowPassiveResult(*pc, state, ladder);
        // Captures the schematic band cropped to its drawn pixels. The empty description keeps the
        // first line equal in both pictures.
        const std::string screen = testing::schematicPicture(pc->graphics, "");
        // Repeats the steps of the ladder picture tests: switch to the graphics screen, set colour
        // 1, then draw the order-5 T ladder on its own at the reference point.
        switchScreen(*pc, state, 'G');
        pc->graphics.setColor(1);
        c.draw(*pc, state.pen, {5, filter::LadderForm::T}, c.x0, c.y0);
        EXPECT_EQ(screen, testing::schematicPicture(pc->graphics, "")) << c.response;
    }
}

}  // namespace
}  // namespace varnel
