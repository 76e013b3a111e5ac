#include "shared/console_ops.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;

struct NumberEntry {
    std::string keys;
    double lo;
    double hi;
    double accepted;
    int tones;
};

class ReadReal : public ::testing::TestWithParam<NumberEntry> {};

TEST_P(ReadReal, AcceptsOnlyNumbersStrictlyBetweenTheBoundsAndBeepsOtherwise) {
    const auto& entry = GetParam();
    auto pc = makeScriptedPc(entry.keys);
    PromptAnchor anchor;
    pc->console.gotoXY(10, 5);
    EXPECT_EQ(readReal(*pc, anchor, entry.lo, entry.hi), entry.accepted);
    EXPECT_EQ(pc->tonesSounded(), entry.tones);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadReal,
                         ::testing::Values(NumberEntry{"0\n-100\n-99.5\n", -100, 0, -99.5, 2},
                                           NumberEntry{"abc\n-1\n", -100, 0, -1, 1},
                                           NumberEntry{"10000\n0\n9999.999\n", 0, 10000, 9999.999, 2},
                                           NumberEntry{"1.2E3 and the rest\n", 0, 10000, 1200, 0},
                                           NumberEntry{"  -3.5e-1\n", -1, 0, -0.35, 0},
                                           NumberEntry{"1,5\n.5\n", 0, 1, 0.5, 1},
                                           NumberEntry{"1e\nnan\ninf\n1e999\n2\n", 0, 3, 2, 4}));

TEST(ReadRealField, ARefusedTextIsClearedAndTheEntryStartsAgainAtTheField) {
    auto pc = makeScriptedPc("abc\n");
    PromptAnchor anchor{7, 1};
    writeTextAt(*pc, 1, 5, "Value:");
    EXPECT_TRUE(runUntilKeysEnd([&] { readReal(*pc, anchor, 0, 1); }));
    EXPECT_EQ(screenRow(*pc, 5).substr(0, 12), "Value:      ");
    EXPECT_EQ(pc->console.column(), 10);
    EXPECT_EQ(pc->console.row(), 5);
}

TEST(ReadRealField, EnterOnAnEmptyFieldMovesDownAndTheValueIsTakenFromThere) {
    auto pc = makeScriptedPc("\n\n42\n");
    PromptAnchor anchor{33, 2};
    writeTextAt(*pc, 1, 5, "Value:");
    EXPECT_EQ(readReal(*pc, anchor, 0, 100), 42);
    EXPECT_EQ(screenRow(*pc, 7).substr(0, 3), "42 ");
    EXPECT_EQ(pc->tonesSounded(), 0);
    // The cursor returns to the field; only the anchor's row is the entry's.
    EXPECT_EQ(pc->console.column(), 10);
    EXPECT_EQ(pc->console.row(), 5);
    EXPECT_EQ(anchor.anchorColumn, 33);
    EXPECT_EQ(anchor.anchorRow, 5);
}

TEST(ReadRealField, APromptOnTheLastRowScrollsTheScreenUpOneRow) {
    auto pc = makeScriptedPc("7\n");
    PromptAnchor anchor;
    writeTextAt(*pc, 1, 1, "first row");
    writeTextAt(*pc, 1, 25, "Question:");
    EXPECT_EQ(readReal(*pc, anchor, 0, 10), 7);
    EXPECT_EQ(screenRow(*pc, 24).substr(0, 14), "Question:   7 ");
    EXPECT_EQ(screenRow(*pc, 1).substr(0, 9), "         ");
    EXPECT_EQ(pc->console.row(), 24);
    EXPECT_EQ(pc->console.column(), 13);
}

TEST(ChooseKey, DesignerTakesYAsAAndDropsOtherKeysSilently) {
    auto pc = makeScriptedPc("xzy");
    EXPECT_EQ(chooseKey(*pc, 'A', 'P', 'P', 'P'), 'A');
    EXPECT_EQ(pc->keysTaken(), 3);
    EXPECT_EQ(pc->tonesSounded(), 0);
}

TEST(ChooseKey, PicprintTakesTheKeysAsRead) {
    auto pc = makeScriptedPc("yae");
    EXPECT_EQ(chooseKeyAsRead(*pc, 'I', 'E', 'E', 'E'), 'E');
    EXPECT_EQ(pc->keysTaken(), 3);
}

TEST(ChooseKey, TheScanCodeOfACursorKeyCanAnswer) {
    using namespace std::string_literals;
    auto pc = makeScriptedPc("\0\x50"s);  // Down arrow: 0, then scan code 80, the letter P
    EXPECT_EQ(chooseKey(*pc, 'A', 'P', 'P', 'P'), 'P');
}

TEST(ChooseKey, EscapeCanBeOneOfTheKeys) {
    auto pc = makeScriptedPc("q\x1b");
    EXPECT_EQ(chooseKey(*pc, 'A', 'F', 'W', kEscape), kEscape);
}

TEST(WriteHighlighted, ANegativeColumnKeepsTheRestOfTheLine) {
    auto pc = makeScriptedPc("");
    for (int column : {-5, 5}) {
        writeTextAt(*pc, 1, 3, "abcdefghijklmnop");
        writeHighlighted(*pc, column, 3, "XY");
        EXPECT_EQ(screenRow(*pc, 3).substr(0, 16), column < 0 ? "abcdXYghijklmnop" : "abcdXY          ");
        EXPECT_EQ(pc->console.cell(5, 3).attribute, 0x0F);
        EXPECT_EQ(pc->console.row(), 4);
        EXPECT_EQ(pc->console.attribute(), 0x70);
    }
}

TEST(BlankAhead, WritesBlanksAndPutsTheCursorBack) {
    auto pc = makeScriptedPc("");
    writeTextAt(*pc, 1, 2, "abcdef");
    pc->console.gotoXY(2, 2);
    blankAhead(*pc, 3);
    EXPECT_EQ(screenRow(*pc, 2).substr(0, 6), "a   ef");
    EXPECT_EQ(pc->console.column(), 2);
    blankAhead(*pc, 0);
    EXPECT_EQ(pc->console.column(), 2);
}

TEST(BlankAhead, OnTheLastRowScrollsAndWorksOnRow24) {
    auto pc = makeScriptedPc("");
    writeTextAt(*pc, 1, 25, "xyz");
    pc->console.gotoXY(2, 25);
    blankAhead(*pc, 0);
    EXPECT_EQ(screenRow(*pc, 24).substr(0, 3), "xyz");
    EXPECT_EQ(pc->console.row(), 24);
    EXPECT_EQ(pc->console.column(), 2);
}

TEST(WriteRule, WritesEightyCharactersAndEndsOnTheNextRow) {
    auto pc = makeScriptedPc("");
    pc->console.gotoXY(1, 2);
    writeRule(*pc, '=');
    EXPECT_EQ(screenRow(*pc, 2), std::string(80, '='));
    EXPECT_EQ(pc->console.row(), 3);
    EXPECT_EQ(pc->console.column(), 1);
}

}  // namespace
}  // namespace varnel
