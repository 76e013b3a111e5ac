/*
 * Checks the translation tables between curses and the PC. pcKeyCodes turns a curses key or typed
 * character into the bytes a PC keyboard would give; an empty vector means the key is dropped.
 * terminalColor maps the 16 PC colours into the terminal's palette, and colorDepthFor picks that
 * palette's depth from the number of colours the terminal has.
 */
#include <curses.h>
#include <gtest/gtest.h>

#include "platform/terminal_colors.h"
#include "platform/terminal_keys.h"

namespace varnel::platform {
namespace {

TEST(TerminalKeys, KeysWithoutACharacterBecomeZeroAndTheirScanCode) {
    struct Case {
        int key;
        std::uint8_t scanCode;
    };
    const Case cases[] = {{KEY_UP, 72},    {KEY_DOWN, 80}, {KEY_LEFT, 75}, {KEY_RIGHT, 77}, {KEY_HOME, 71},
                          {KEY_END, 79},   {KEY_PPAGE, 73}, {KEY_NPAGE, 81}, {KEY_IC, 82},  {KEY_DC, 83},
                          {KEY_F(1), 59},  {KEY_F(10), 68}};
    // Each such key gives two bytes: 0, then its scan code.
    for (const auto& c : cases)
        EXPECT_EQ(pcKeyCodes(true, static_cast<std::uint32_t>(c.key)), (std::vector<std::uint8_t>{0, c.scanCode}))
            << c.key;
}

TEST(TerminalKeys, TypedCharactersBecomeTheirPcCodes) {
    struct Case {
        bool functionKey;
        std::uint32_t value;
        std::vector<std::uint8_t> codes;
    };
    // CR, LF and KEY_ENTER all give 13, and DEL and BS both give 8. Characters use the PC code
    // page, so µ is 230 and Ω is 234; € has no code there and F12 has no mapping, so both give
    // nothing.
    const Case cases[] = {
        {false, 'p', {'p'}},       {false, '\r', {13}},      {false, '\n', {13}},  {true, KEY_ENTER, {13}},
        {false, 127, {8}},         {false, 8, {8}},          {true, KEY_BACKSPACE, {8}},
        {false, 27, {27}},         {false, 9, {9}},          {false, U'µ', {230}}, {false, U'Ω', {234}},
        {false, U'€', {}},         {true, KEY_F(12), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(pcKeyCodes(c.functionKey, c.value), c.codes) << c.value;
}

TEST(TerminalColors, PcColoursMapToTheRightTerminalColours) {
    // PC order: black, blue, green, cyan, red, magenta, brown, light grey; ANSI
    // order: black, red, green, yellow, blue, magenta, cyan, white.
    struct Case {
        TerminalColorDepth depth;
        int pcColor;
        int terminalColor;
    };
    // Ansi8 has no bright half, so 14 lands on 3; Ansi16 adds 8 for bright colours, so 14 goes to
    // 11 and 9 to 12. Direct values are packed as 0xRRGGBB.
    const Case cases[] = {
        {TerminalColorDepth::Ansi8, 1, 4},         {TerminalColorDepth::Ansi8, 3, 6},
        {TerminalColorDepth::Ansi8, 4, 1},         {TerminalColorDepth::Ansi8, 14, 3},
        {TerminalColorDepth::Ansi16, 14, 11},      {TerminalColorDepth::Ansi16, 9, 12},
        {TerminalColorDepth::Cube256, 3, 37},      {TerminalColorDepth::Cube256, 7, 145},
        {TerminalColorDepth::Cube256, 15, 231},    {TerminalColorDepth::Cube256, 6, 130},
        {TerminalColorDepth::Direct, 6, 0xAA5500}, {TerminalColorDepth::Direct, 11, 0x55FFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(terminalColor(c.depth, c.pcColor), c.terminalColor) << static_cast<int>(c.depth) << "/" << c.pcColor;
}

TEST(TerminalColors, TheDepthFollowsWhatTheTerminalOffers) {
    // The argument is the number of colours the terminal reports.
    EXPECT_EQ(colorDepthFor(8), TerminalColorDepth::Ansi8);
    EXPECT_EQ(colorDepthFor(16), TerminalColorDepth::Ansi16);
    EXPECT_EQ(colorDepthFor(256), TerminalColorDepth::Cube256);
    EXPECT_EQ(colorDepthFor(0x1000000), TerminalColorDepth::Direct);
}

}  // namespace
}  // namespace varnel::platform
