// Numbers as engineers type them: SI prefixes in the case SI writes them
// (and SPICE's meg), units in either case after an unambiguous prefix, and
// anything else refused.

#include <gtest/gtest.h>

#include <tuple>

#include "tools/varnel_design/quantity.h"

namespace varnel::tools {
namespace {

struct QuantityCase {
    const char* name;
    const char* text;
    UnitNames units;
    std::optional<double> value;
};

void PrintTo(const QuantityCase& c, std::ostream* out) { *out << c.name; }

class Quantity : public ::testing::TestWithParam<QuantityCase> {};

TEST_P(Quantity, ReadsTheValueInBaseUnits) {
    const auto& c = GetParam();
    const auto value = parseQuantity(c.text, c.units);
    ASSERT_EQ(value.has_value(), c.value.has_value()) << c.text;
    // Exactly the double of the decimal number: "4.7n" reads as 4.7e-9 would.
    if (c.value) {
        EXPECT_EQ(*value, *c.value) << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Quantity,
    ::testing::Values(QuantityCase{"PlainNumber", "50", kOhm, 50.0},
                      QuantityCase{"Negative", "-0.5", kDecibel, -0.5},
                      QuantityCase{"Exponent", "2.5e3", kHertz, 2500.0},
                      QuantityCase{"KiloWithUnit", "1kHz", kHertz, 1000.0},
                      QuantityCase{"UnitInOtherCase", "1KHZ", kHertz, std::nullopt},  // K is no prefix
                      QuantityCase{"UnitInLowerCase", "1khz", kHertz, 1000.0},
                      QuantityCase{"NanoFarad", "4.7nF", kFarad, 4.7e-9},
                      QuantityCase{"MicroAsU", "2.2u", kFarad, 2.2e-6},
                      QuantityCase{"MicroSign", "2.2\u00b5F", kFarad, 2.2e-6},
                      QuantityCase{"GreekMu", "2.2\u03bcF", kFarad, 2.2e-6},
                      QuantityCase{"Pico", "220p", kFarad, 220e-12},
                      QuantityCase{"MilliIsLowerCase", "1m", kOhm, 1e-3},
                      QuantityCase{"MegaIsUpperCase", "1M", kOhm, 1e6},
                      QuantityCase{"Giga", "1.5GHz", kHertz, 1.5e9},
                      QuantityCase{"OhmWord", "50ohm", kOhm, 50.0},
                      QuantityCase{"KiloOhmSign", "2.2k\u03a9", kOhm, 2200.0},
                      QuantityCase{"DecibelUnit", "-40dB", kDecibel, -40.0},
                      QuantityCase{"WrongUnit", "10nH", kFarad, std::nullopt},
                      QuantityCase{"UnitWhereNoneIsTaken", "2F", kNoUnit, std::nullopt},
                      QuantityCase{"PrefixTwice", "1kk", kOhm, std::nullopt},
                      QuantityCase{"NoNumber", "k", kOhm, std::nullopt},
                      QuantityCase{"Empty", "", kOhm, std::nullopt},
                      QuantityCase{"Blank", "1 k", kOhm, std::nullopt},
                      QuantityCase{"Infinity", "inf", kOhm, std::nullopt},
                      QuantityCase{"NotANumber", "nan", kOhm, std::nullopt},
                      QuantityCase{"OutOfRange", "1e309", kHertz, std::nullopt},
                      QuantityCase{"ExponentAndPrefix", "1e3k", kHertz, std::nullopt},
                      QuantityCase{"MegaAsSpiceWritesIt", "4.7meg", kOhm, 4.7e6},
                      QuantityCase{"SpiceMegaInAnyCase", "1MEGHz", kHertz, 1e6},
                      QuantityCase{"MilliHertz", "1mHz", kHertz, 1e-3},
                      QuantityCase{"MegaHertz", "1MHz", kHertz, 1e6},
                      QuantityCase{"MilliOrMegaInLowerCase", "1mhz", kHertz, std::nullopt},
                      QuantityCase{"MilliOrMegaInUpperCase", "1MHZ", kHertz, std::nullopt},
                      QuantityCase{"MilliFaradInLowerCase", "1mf", kFarad, std::nullopt},
                      QuantityCase{"NanoFaradInLowerCase", "10nf", kFarad, 10e-9},
                      QuantityCase{"OneLetterUnitWithoutPrefixInLowerCase", "1f", kFarad, std::nullopt},
                      QuantityCase{"MegOhmWord", "1Mohm", kOhm, 1e6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefixHint, SaysHowToWriteATextWhosePrefixIsTheTrouble) {
    const std::vector<std::tuple<std::string, UnitNames, std::string>> cases{
        {"1mhz", kHertz, "'1mhz' is ambiguous: write 1mHz for milli or 1MHz (or 1megHz) for mega"},
        {"2.2MF", kFaradOrOhm, ""},  // megafarad, written as SI writes it
        {"2.2Mf", kFarad, "'2.2Mf' is ambiguous: write 2.2mF for milli or 2.2MF (or 2.2megF) for mega"},
        {"2.2K", kOhm, "'2.2K': SI prefixes are case-sensitive; write 2.2k"},
        {"10NF", kFarad, "'10NF': SI prefixes are case-sensitive; write 10nF"},
        {"1x", kHertz, ""},
        {"1kHz", kHertz, ""},
    };
    for (const auto& [text, units, hint] : cases) EXPECT_EQ(prefixHint(text, units), hint) << text;
    EXPECT_EQ(prefixHintOfList("1k,2K", kHertz), "'2K': SI prefixes are case-sensitive; write 2k");
}

TEST(QuantityList, ReadsEveryEntryOrNone) {
    EXPECT_EQ(parseQuantityList("1k,2k,3.5kHz,4000", kHertz), (std::vector<double>{1e3, 2e3, 3.5e3, 4e3}));
    EXPECT_EQ(parseQuantityList("1k", kHertz), (std::vector<double>{1e3}));
    EXPECT_EQ(parseQuantityList("1k,,2k", kHertz), std::nullopt);
    EXPECT_EQ(parseQuantityList("1k,2k,", kHertz), std::nullopt);
    EXPECT_EQ(parseQuantityList("1k,x", kHertz), std::nullopt);
}

}  // namespace
}  // namespace varnel::tools
