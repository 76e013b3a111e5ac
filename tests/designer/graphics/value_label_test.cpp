/*
 * Checks DrawValueLabel on a scripted VGA screen. Each call draws one text made of the element
 * letter, its index and the value with an engineering prefix, and moves the pen down one line. The
 * parameterised cases convert the drawn text from the PC character set to UTF-8 and compare it
 * with the expected label. The other tests check position, justification, colour and pen movement,
 * and that values which cannot be scaled still draw a label.
 */
#include "designer/graphics/value_label.h"

#include <gtest/gtest.h>

#include "platform/cp437.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

// One case: the element letter and index, the value in base units, and the exact text expected on
// screen.
struct LabelCase {
    char letter;
    int index;
    Real value;
    const char* shown;  // UTF-8
};

// Lets gtest print a failing case as its expected label.
std::ostream& operator<<(std::ostream& out, const LabelCase& label) { return out << label.shown; }

class ValueLabels : public ::testing::TestWithParam<LabelCase> {};

TEST_P(ValueLabels, ShowTheValueWithItsEngineeringPrefix) {
    const auto& label = GetParam();
    auto pc = testing::makeScriptedPc("");
    pc->graphics.initGraph(platform::kVgaDriver, 2);
    PenPosition pen{30, 260};
    DrawValueLabel(*pc, pen, label.letter, label.index, label.value);
    ASSERT_EQ(pc->graphics.texts().size(), 1u);
    EXPECT_EQ(platform::fromPc(pc->graphics.texts()[0].text), label.shown);
}

// The number is right-aligned in eight characters with three decimals, so "   7.951" and
// "1500.000" have the same width. 1.5e6 Ω is shown as 1500.000 kΩ, not as MΩ, because 1500 already
// lies inside the scaling range.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, ValueLabels,
    ::testing::Values(LabelCase{'L', 1, 0.0079514512, "L1 =   7.951 mH"}, LabelCase{'C', 2, 6.3611609e-6, "C2 =   6.361 µF"},
                      LabelCase{'R', 1, 50, "R1 =  50.000 Ω"}, LabelCase{'R', 2, 15000, "R2 =  15.000 kΩ"},
                      LabelCase{'C', 5, 2.2e-10, "C5 =   0.220 nF"}, LabelCase{'L', 3, 0.1, "L3 =   0.100 H"},
                      LabelCase{'R', 4, 10000, "R4 =  10.000 kΩ"}, LabelCase{'R', 6, 1.5e6, "R6 = 1500.000 kΩ"},
                      LabelCase{'L', 7, 0.15, "L7 =   0.150 H"}, LabelCase{'C', 8, 0.0999, "C8 =  99.900 mF"},
                      LabelCase{'C', 10, 4.7e-12, "C10 =   4.700 pF"}, LabelCase{'R', 9, 2.2e10, "R9 =  22.000 GΩ"},
                      LabelCase{'L', 11, 1.2e-6, "L11 =   1.200 µH"}));

// Two labels drawn from y 264 land at 264 and 276, and the pen ends at 288. Each call therefore
// adds 12 to y and leaves x alone, and the text is left-justified and vertically centred.
TEST(ValueLabel, WritesLeftAlignedCentredAndStepsTheLineDownTwelvePixels) {
    auto pc = testing::makeScriptedPc("");
    pc->graphics.initGraph(platform::kVgaDriver, 2);
    pc->graphics.setColor(1);
    PenPosition pen{250, 264};
    DrawValueLabel(*pc, pen, 'L', 2, 0.01);
    DrawValueLabel(*pc, pen, 'C', 2, 1e-6);
    EXPECT_EQ(pen.x, 250);
    EXPECT_EQ(pen.y, 288);
    const auto& texts = pc->graphics.texts();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].y, 264);
    EXPECT_EQ(texts[1].y, 276);
    EXPECT_EQ(texts[1].x, 250);
    EXPECT_EQ(texts[1].horizontalJustify, 0);
    EXPECT_EQ(texts[1].verticalJustify, 1);
    EXPECT_EQ(texts[1].color, 1);
    EXPECT_EQ(texts[1].size, 1);
    EXPECT_EQ(pc->graphics.horizontalJustify(), platform::HorizontalJustify::Left);
    EXPECT_EQ(pc->graphics.verticalJustify(), platform::VerticalJustify::Centre);
    // With vertical centring on y 264, the top of the L in size 1 reaches row 260.
    EXPECT_EQ(pc->graphics.pixel(250, 260), 1);  // top of the L, centred on y = 264
}

// Zero and a negative value cannot be scaled, yet each still draws one text. The pen still moves
// 24 pixels, from 260 to 284.
TEST(ValueLabel, ValuesThatCannotBeScaledStillEndWithALabel) {
    auto pc = testing::makeScriptedPc("");
    pc->graphics.initGraph(platform::kVgaDriver, 2);
    PenPosition pen{30, 260};
    DrawValueLabel(*pc, pen, 'R', 1, 0.0);
    DrawValueLabel(*pc, pen, 'C', 1, -1e-9);
    EXPECT_EQ(pc->graphics.texts().size(), 2u);
    EXPECT_EQ(pen.y, 284);
}

}  // namespace
}  // namespace varnel
