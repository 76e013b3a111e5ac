// IEC 60063 preferred values: the published tables, the nearest value on a
// logarithmic scale, and designs rounded to a series.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <variant>
#include <vector>

#include "varnel/filter/analysis/standard_values.h"
#include "tests/filter/analysis/designs.h"

namespace varnel::filter {
namespace {

constexpr Series kEverySeries[] = {Series::E6, Series::E12, Series::E24, Series::E48, Series::E96, Series::E192};

struct SeriesShape {
    Series series;
    int count;
    int digits;  // significant digits of the published values
    std::set<double> offFormula;  // values not rounded from 10^(i/N)
};

class SeriesTable : public ::testing::TestWithParam<SeriesShape> {};

// The values follow 10^(i/N) rounded to their digits, except where IEC 60063
// keeps the older values.
TEST_P(SeriesTable, FollowsTheFormulaExceptForThePublishedOlderValues) {
    const SeriesShape& shape = GetParam();
    const std::span<const double> values = seriesValues(shape.series);
    ASSERT_EQ(static_cast<int>(values.size()), shape.count);
    const double scale = std::pow(10, shape.digits - 1);
    std::set<double> offFormula;
    for (int i = 0; i < shape.count; ++i) {
        const double formula = std::round(std::pow(10, static_cast<double>(i) / shape.count) * scale) / scale;
        if (std::abs(values[i] - formula) > 1e-9) offFormula.insert(values[i]);
    }
    EXPECT_EQ(offFormula, shape.offFormula);
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

INSTANTIATE_TEST_SUITE_P(
    Iec60063, SeriesTable,
    ::testing::Values(SeriesShape{Series::E6, 6, 2, {3.3, 4.7}},
                      SeriesShape{Series::E12, 12, 2, {2.7, 3.3, 3.9, 4.7, 8.2}},
                      SeriesShape{Series::E24, 24, 2, {2.7, 3.0, 3.3, 3.6, 3.9, 4.3, 4.7, 8.2}},
                      SeriesShape{Series::E48, 48, 3, {}},
                      SeriesShape{Series::E96, 96, 3, {}},
                      SeriesShape{Series::E192, 192, 3, {9.20}}),
    [](const ::testing::TestParamInfo<SeriesShape>& info) { return std::string(seriesName(info.param.series)); });

// Each series holds every second value of the next finer one.
TEST(SeriesTable, CoarserSeriesAreEverySecondValueOfTheFiner) {
    for (const auto& [coarse, fine] : {std::pair{Series::E6, Series::E12}, std::pair{Series::E12, Series::E24},
                                       std::pair{Series::E48, Series::E96}, std::pair{Series::E96, Series::E192}}) {
        const auto c = seriesValues(coarse);
        const auto f = seriesValues(fine);
        for (std::size_t i = 0; i < c.size(); ++i) EXPECT_DOUBLE_EQ(c[i], f[2 * i]) << seriesName(coarse);
    }
}

struct Nearest {
    const char* name;
    Series series;
    double value;
    double expected;
};

class NearestValue : public ::testing::TestWithParam<Nearest> {};

// Exactly the double nearest to the value as printed (the literal), not
// one rounding beside it.
TEST_P(NearestValue, IsThePublishedValueNearestOnALogScale) {
    EXPECT_EQ(nearestStandardValue(GetParam().value, GetParam().series), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SpotChecks, NearestValue,
    ::testing::Values(
        Nearest{"E6ByRatioNotDifference", Series::E6, 1.24, 1.5},  // 1.24 > sqrt(1.0 * 1.5), < (1.0 + 1.5) / 2
        Nearest{"E6Nanofarad", Series::E6, 4.5e-9, 4.7e-9},
        Nearest{"E6ThreePointThreeNanofarad", Series::E6, 3.2e-9, 3.3e-9},
        Nearest{"E24Thirteen", Series::E24, 0.0131, 0.013},
        Nearest{"E96Picofarad", Series::E96, 1.0195e-12, 1.02e-12},
        Nearest{"E192Megohm", Series::E192, 2.31e6, 2.32e6},
        Nearest{"E6UpToTheNextDecade", Series::E6, 8.5e-6, 1e-5},
        Nearest{"E12Kilohm", Series::E12, 2.65e3, 2.7e3},
        Nearest{"E12Microhenry", Series::E12, 3.85e-6, 3.9e-6},
        Nearest{"E24Three", Series::E24, 2.95, 3.0},
        Nearest{"E24ThreePointSix", Series::E24, 3.55e-12, 3.6e-12},
        Nearest{"E24FourPointThree", Series::E24, 4.25e6, 4.3e6},
        Nearest{"E24EightPointTwo", Series::E24, 8.15e-9, 8.2e-9},
        Nearest{"E24NinePointOne", Series::E24, 9.5, 9.1},
        Nearest{"E24Ten", Series::E24, 9.6, 10},
        Nearest{"E48", Series::E48, 9.3e3, 9.09e3},
        Nearest{"E48Exact", Series::E48, 3.16e-7, 3.16e-7},
        Nearest{"E96", Series::E96, 4.98e-12, 4.99e-12},
        Nearest{"E192NinePointTwo", Series::E192, 9.19e-9, 9.20e-9},
        Nearest{"E192AboveTheGeometricMean", Series::E192, 1.005e3, 1.01e3},
        Nearest{"E192BelowOne", Series::E192, 0.0988, 0.0988}),
    [](const ::testing::TestParamInfo<Nearest>& info) { return info.param.name; });

TEST(NearestValue, LeavesValuesWithoutANeighbourAsTheyAre) {
    EXPECT_EQ(nearestStandardValue(0, Series::E24), 0);
    EXPECT_EQ(nearestStandardValue(-4.7, Series::E24), -4.7);
    EXPECT_TRUE(std::isinf(nearestStandardValue(std::numeric_limits<double>::infinity(), Series::E24)));
}

TEST(SeriesNames, ParseInEitherCase) {
    for (const Series series : kEverySeries) EXPECT_EQ(parseSeries(seriesName(series)), series);
    EXPECT_EQ(parseSeries("e24"), Series::E24);
    EXPECT_EQ(parseSeries("E3"), std::nullopt);
    EXPECT_EQ(parseSeries("E2"), std::nullopt);
    EXPECT_EQ(parseSeries(""), std::nullopt);
}

TEST(SeriesNames, EveryKindOrEachKindItsOwn) {
    const auto every = parseSeriesByKind("e24");
    ASSERT_TRUE(every);
    EXPECT_TRUE(every->inductor == Series::E24 && every->capacitor == Series::E24 && every->resistor == Series::E24);
    EXPECT_EQ(seriesByKindName(*every), "E24");
    const auto each = parseSeriesByKind("r=E96,C=e12");
    ASSERT_TRUE(each);
    EXPECT_TRUE(!each->inductor && each->capacitor == Series::E12 && each->resistor == Series::E96);
    EXPECT_EQ(seriesByKindName(*each), "C=E12,R=E96");
    for (const char* refused : {"R=E96,R=E24", "X=E12", "R=E3", "R=", "R=E96,", "E24,C=E12", ""})
        EXPECT_FALSE(parseSeriesByKind(refused)) << refused;
}

bool inSeries(double value, Series series) {
    const double mantissa = value / std::pow(10, std::floor(std::log10(value) + 1e-12));
    const auto values = seriesValues(series);
    return std::any_of(values.begin(), values.end(), [&](double v) { return std::abs(mantissa - v) < 1e-9; });
}

TEST(RoundToSeries, LadderElementsOnlyAndEveryOneInTheSeries) {
    const Ladder exact = std::get<Ladder>(testing::designOf(testing::bandPassOfOrderTen()).result);
    const Ladder rounded = roundToSeries(exact, Series::E12);
    EXPECT_EQ(rounded.sourceOhm, exact.sourceOhm);
    EXPECT_EQ(rounded.loadOhm, exact.loadOhm);
    ASSERT_EQ(rounded.elements.size(), exact.elements.size());
    for (std::size_t i = 0; i < exact.elements.size(); ++i) {
        const LadderElement& e = rounded.elements[i];
        EXPECT_EQ(e.kind, exact.elements[i].kind);
        EXPECT_TRUE(inSeries(e.inductanceHenry, Series::E12)) << e.inductanceHenry;
        EXPECT_TRUE(inSeries(e.capacitanceFarad, Series::E12)) << e.capacitanceFarad;
        // E12 steps are at most 22 %: no value moves by more than half a step.
        EXPECT_LT(std::abs(std::log(e.inductanceHenry / exact.elements[i].inductanceHenry)), std::log(1.22) / 2 + 1e-9);
    }
}

TEST(RoundToSeries, ChainPartsAndCommonValues) {
    const testing::ChainCase c{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 6};
    const SallenKeyChain rounded = roundToSeries(std::get<SallenKeyChain>(testing::designOf(c).result), Series::E24);
    for (const ChainPosition& position : rounded.positions) {
        EXPECT_TRUE(inSeries(position.solved.value, Series::E24)) << position.solved.value;
        EXPECT_EQ(position.common.value, rounded.sections[position.section - 1].commonValue);
    }
    EXPECT_DOUBLE_EQ(rounded.sections[0].commonValue, 10e3);
    EXPECT_DOUBLE_EQ(rounded.sections[1].commonValue, 22e3);
    EXPECT_DOUBLE_EQ(rounded.sections[2].commonValue, 4.7e3);
}

// Common values outside the series are rounded with the parts that carry them.
TEST(RoundToSeries, CommonValuesOutsideTheSeries) {
    Requirements requirements = testing::requirementsOf(
        testing::ChainCase{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 6});
    DesignOptions options;
    options.order = 6;
    options.active.equal = EqualParts::Resistors;
    options.active.sectionValue = {10.3e3, 22.5e3, 4.9e3};
    const SallenKeyChain exact = std::get<SallenKeyChain>(design(requirements, options).result);
    const SallenKeyChain rounded = roundToSeries(exact, Series::E24);
    const std::array<double, 3> expected{10e3, 22e3, 5.1e3};  // 4.9 / 4.7 > 5.1 / 4.9
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(rounded.sections[k].commonValue, expected[k]) << k;
    for (const ChainPosition& position : rounded.positions)
        EXPECT_EQ(position.common.value, expected[static_cast<std::size_t>(position.section - 1)]);
}

// Each kind to its own series; a kind without one keeps its exact values.
TEST(RoundToSeries, EachKindOfPartToItsOwnSeries) {
    const testing::ChainCase c{"", Approximation::Chebyshev, Response::LowPass, EqualParts::Resistors, 6};
    const SallenKeyChain exact = std::get<SallenKeyChain>(testing::designOf(c).result);
    const SallenKeyChain capacitorsOnly = roundToSeries(exact, SeriesByKind{std::nullopt, Series::E12, std::nullopt});
    for (std::size_t k = 0; k < exact.positions.size(); ++k) {
        const ChainPosition& position = capacitorsOnly.positions[k];
        EXPECT_TRUE(inSeries(position.solved.value, Series::E12)) << position.solved.value;  // the solved capacitor
        EXPECT_EQ(position.common.value, exact.positions[k].common.value);                   // the resistor
    }
    const Ladder ladder = std::get<Ladder>(testing::designOf(testing::bandPassOfOrderTen()).result);
    const Ladder inductorsOnly = roundToSeries(ladder, SeriesByKind{Series::E6, std::nullopt, std::nullopt});
    for (std::size_t i = 0; i < ladder.elements.size(); ++i) {
        EXPECT_TRUE(inSeries(inductorsOnly.elements[i].inductanceHenry, Series::E6));
        EXPECT_EQ(inductorsOnly.elements[i].capacitanceFarad, ladder.elements[i].capacitanceFarad);
    }
}

}  // namespace
}  // namespace varnel::filter
