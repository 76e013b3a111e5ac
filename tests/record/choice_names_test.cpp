// The name tables of the choices: every name of every table reads back to
// its value (as the record writes it, as a person types it, as Python names
// it, as a cascade's record writes its words), no two values share a name,
// and the series are the library's own.

#include <gtest/gtest.h>

#include <set>

#include "varnel/filter/analysis/standard_values.h"
#include "record/choice_names.h"

namespace varnel::record {
namespace {

template <class Choice>
void expectEveryNameReadsBack() {
    std::set<std::string_view> names, symbols, words;
    for (const auto& entry : namesOf<Choice>()) {
        EXPECT_EQ(choiceNamed<Choice>(entry.name), entry.value) << entry.name;
        EXPECT_EQ(choiceTyped<Choice>(entry.name), entry.value) << entry.name;
        EXPECT_EQ(choiceTyped<Choice>(entry.symbol), entry.value) << entry.symbol;
        EXPECT_EQ(choiceOfWords<Choice>(entry.words), entry.value) << entry.words;
        if (!entry.letter.empty()) {
            EXPECT_EQ(choiceTyped<Choice>(entry.letter), entry.value) << entry.letter;
        }
        EXPECT_EQ(choiceName(entry.value), entry.name);
        EXPECT_EQ(choiceWords(entry.value), entry.words);
        EXPECT_TRUE(names.insert(entry.name).second) << "two values named " << entry.name;
        EXPECT_TRUE(symbols.insert(entry.symbol).second) << "two members " << entry.symbol;
        EXPECT_TRUE(words.insert(entry.words).second) << "two values in the words " << entry.words;
    }
    EXPECT_FALSE(choiceTyped<Choice>("no such choice"));
}

TEST(ChoiceNames, EveryNameOfEveryTableReadsBackToItsValue) {
    expectEveryNameReadsBack<filter::FilterKind>();
    expectEveryNameReadsBack<filter::Approximation>();
    expectEveryNameReadsBack<filter::Response>();
    expectEveryNameReadsBack<filter::LadderForm>();
    expectEveryNameReadsBack<filter::EqualParts>();
    expectEveryNameReadsBack<FrequencyUnit>();
    expectEveryNameReadsBack<filter::TopologyChoice>();
    expectEveryNameReadsBack<filter::SectionTopology>();
    expectEveryNameReadsBack<filter::SectionShape>();
    expectEveryNameReadsBack<filter::Series>();
    expectEveryNameReadsBack<filter::Distribution>();
}

TEST(ChoiceNames, TypedNamesAreWhatThePersonTypesInOneCase) {
    EXPECT_EQ(typedNames<filter::Approximation>(),
              "chebyshev|butterworth|inverse-chebyshev|elliptic|bessel|legendre");
    EXPECT_EQ(typedNames<filter::EqualParts>(), "c|r");
    EXPECT_EQ(typedNames<filter::LadderForm>(), "t|pi");
    EXPECT_EQ(typedNames<filter::Series>(false), "E6|E12|E24|E48|E96|E192");
    EXPECT_EQ(choiceTyped<filter::Approximation>("INVERSE-Chebyshev"), filter::Approximation::InverseChebyshev);
}

// The library reads "R=E96,C=E12" by its own names; both must agree.
TEST(ChoiceNames, SeriesAreTheLibrarysOwn) {
    for (const auto& entry : namesOf<filter::Series>()) {
        EXPECT_EQ(filter::seriesName(entry.value), entry.name);
        EXPECT_EQ(filter::parseSeries(entry.name), entry.value);
    }
}

}  // namespace
}  // namespace varnel::record
