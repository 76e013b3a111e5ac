/*
 * Checks ScaleValue, which picks a step of thousands that brings a value into the range from 0.1
 * up to but not including 10000, and ValueUnitText, which turns a letter and a step into a
 * prefixed unit. A positive step means the value was multiplied by 1000 that many times (milli,
 * micro and so on). A negative step means it was divided (kilo, mega and so on). Past the
 * outermost SI prefixes the unit becomes a power-of-ten exponent. Zero, negative, infinite and NaN
 * values keep step 0 and stay unchanged.
 */
#include "designer/graphics/value_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace varnel {
namespace {

// One case: the element letter, the input value, the expected step and scaled number, and the
// expected unit text.
struct ScaleCase {
    char letter;
    Real value;
    int step;
    Real number;
    const char* unit;
};

class ScaledLabels : public ::testing::TestWithParam<ScaleCase> {};

// Names each case by its letter and its position in the list, such as L_0, because the values
// themselves cannot form valid test names.
std::string CaseName(const ::testing::TestParamInfo<ScaleCase>& info) {
    return std::string(1, info.param.letter) + "_" + std::to_string(info.index);
}

// The scaled number may differ from the expected one by a relative 1e-9.
TEST_P(ScaledLabels, StepIntoTheRangeFromOneTenthToTenThousand) {
    const ScaleCase& c = GetParam();
    const ScaledValue scaled = ScaleValue(c.value);
    EXPECT_EQ(scaled.step, c.step);
    EXPECT_NEAR(scaled.number, c.number, 1e-9 * c.number);
    EXPECT_EQ(ValueUnitText(c.letter, scaled.step), c.unit);
}

// 0.0079514512 H is below 0.1, so one multiplication by 1000 gives 7.95 at step 1 (mH). 15000 Ω is
// not below 10000, so one division gives 15 at step -1 (kΩ). 0.15 H is already in range and stays
// at step 0.
INSTANTIATE_TEST_SUITE_P(
    Examples, ScaledLabels,
    ::testing::Values(ScaleCase{'L', 0.0079514512, 1, 7.9514512, "mH"},
                      ScaleCase{'C', 6.3611609e-6, 2, 6.3611609, "µF"},
                      ScaleCase{'R', 50, 0, 50, "Ω"},
                      ScaleCase{'R', 15000, -1, 15, "kΩ"},
                      ScaleCase{'C', 2.2e-10, 3, 0.22, "nF"},
                      ScaleCase{'R', 1.5e6, -1, 1500, "kΩ"},
                      ScaleCase{'L', 0.15, 0, 0.15, "H"},
                      ScaleCase{'C', 0.0999, 1, 99.9, "mF"},
                      ScaleCase{'C', 0.1, 0, 0.1, "F"},
                      ScaleCase{'R', 10000, -1, 10, "kΩ"},
                      ScaleCase{'R', 5e10, -3, 50, "GΩ"},
                      ScaleCase{'C', 4.7e-12, 4, 4.7, "pF"}),
    CaseName);

// Steps beyond milli to micro and kilo to giga: pico, femto, mega, tera, and kilo applied to
// farads.
INSTANTIATE_TEST_SUITE_P(
    BeyondTheClassicalPrefixes, ScaledLabels,
    ::testing::Values(ScaleCase{'L', 3.3e-12, 4, 3.3, "pH"},
                      ScaleCase{'L', 2.5e7, -2, 25, "MH"},
                      ScaleCase{'C', 4.7e-15, 5, 4.7, "fF"},
                      ScaleCase{'C', 47000, -1, 47, "kF"},
                      ScaleCase{'R', 3.3e-6, 2, 3.3, "µΩ"},
                      ScaleCase{'R', 2e13, -4, 20, "TΩ"}),
    CaseName);

// None of these values can be scaled, so each keeps step 0 and its number. NaN is checked with
// isnan because NaN never compares equal to itself.
TEST(ScaleValue, ValuesThatCannotBeScaledStayInTheBaseUnit) {
    const Real values[] = {0.0, -0.001, -5e6, std::numeric_limits<Real>::infinity(),
                           -std::numeric_limits<Real>::infinity(),
                           std::numeric_limits<Real>::quiet_NaN()};
    for (const Real value : values) {
        const ScaledValue scaled = ScaleValue(value);
        EXPECT_EQ(scaled.step, 0);
        if (std::isnan(value)) {
            EXPECT_TRUE(std::isnan(scaled.number));
        } else {
            EXPECT_EQ(scaled.number, value);
        }
    }
}

// denorm_min, about 4.9e-324, needs 108 steps, that is a factor of 10^324, which lies beyond
// quecto, so the unit falls back to exponent form. The largest double reaches the range after
// dividing by 10^306.
TEST(ScaleValue, ExtremeFiniteValuesEndInRangeWithAPowerOfTenUnit) {
    const ScaledValue tiny = ScaleValue(std::numeric_limits<Real>::denorm_min());
    EXPECT_GE(tiny.number, 0.1);
    EXPECT_LT(tiny.number, 10000);
    EXPECT_EQ(tiny.step, 108);
    EXPECT_EQ(ValueUnitText('C', tiny.step), "E-324 F");

    const ScaledValue huge = ScaleValue(std::numeric_limits<Real>::max());
    EXPECT_GE(huge.number, 0.1);
    EXPECT_LT(huge.number, 10000);
    EXPECT_EQ(ValueUnitText('R', huge.step), "E+306 Ω");
}

// Step 10 (10^-30) is quecto and step -10 is quetta. Step 11 would be 10^-33, which has no prefix,
// so it is written as an exponent.
TEST(ValueUnitText, OutermostSiPrefixesAreQuectoAndQuetta) {
    EXPECT_EQ(ValueUnitText('L', 10), "qH");
    EXPECT_EQ(ValueUnitText('L', -10), "QH");
    EXPECT_EQ(ValueUnitText('L', 11), "E-33 H");
}

}  // namespace
}  // namespace varnel
