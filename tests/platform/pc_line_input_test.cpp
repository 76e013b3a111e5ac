/*
 * Checks Pc::readLine on scripted keys: typed characters are echoed at the cursor, backspace edits
 * the line, and Enter moves to the start of the next row.
 */
#include <gtest/gtest.h>

#include "tests/support/scripted_pc.h"

namespace varnel::platform {
namespace {

using testing::makeScriptedPc;
using testing::screenRow;

TEST(PcLineInput, EchoesEditsAndEndsWithALineBreak) {
    using namespace std::string_literals;
    // Backspace removes the x, and \0 with \x48 is a key without a character, which the line
    // skips; the literal is split so that the 4 is not read into the hex escape.
    auto pc = makeScriptedPc("12x\b3\0\x48" "4\n"s);
    pc->console.gotoXY(5, 7);
    EXPECT_EQ(pc->readLine(), "1234");
    // gotoXY is 1-based, so column 5 is index 4 of the row.
    EXPECT_EQ(screenRow(*pc, 7).substr(0, 10), "    1234  ");
    EXPECT_EQ(pc->console.column(), 1);
    EXPECT_EQ(pc->console.row(), 8);
}

TEST(PcLineInput, BackspaceOnAnEmptyLineDoesNothing) {
    auto pc = makeScriptedPc("\b\bab\n");
    pc->console.gotoXY(3, 2);
    EXPECT_EQ(pc->readLine(), "ab");
    EXPECT_EQ(screenRow(*pc, 2).substr(0, 5), "  ab ");
}

TEST(PcLineInput, EveryKeyTakenIsCounted) {
    auto pc = makeScriptedPc("ab\n");
    pc->readLine();
    // Enter is counted too: two letters plus one.
    EXPECT_EQ(pc->keysTaken(), 3);
}

}  // namespace
}  // namespace varnel::platform
