/*
 * Checks conversion between UTF-8 text and one-byte PC codes in both directions: accented, Greek
 * and box-drawing characters, control codes shown as their PC symbols, NUL shown blank, characters
 * with no PC code written as question marks, and malformed UTF-8 decoded with replacement
 * characters.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace varnel::platform {
namespace {

TEST(Cp437, TheSystemsTextsTurnIntoPcCodesAndBack) {
    struct Case {
        std::string_view utf8;
        std::string pc;
    };
    // The literal is split so that F is not read as part of the preceding hex escape.
    const Case cases[] = {
        {"MΩ", "M\xEA"},
        {"µF", "\xE6" "F"},
        {"Obrázek na disku není", "Obr\xA0zek na disku nen\xA1"},
        {"─│↓", "\xC4\xB3\x19"},
        {"▒═║╗╝╚╔", "\xB1\xCD\xBA\xBB\xBC\xC8\xC9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toPc(c.utf8), c.pc) << c.utf8;
        EXPECT_EQ(fromPc(c.pc), c.utf8);
    }
}

TEST(Cp437, ControlCodesShowTheirPcSymbolsAndZeroShowsBlank) {
    EXPECT_EQ(fromPc(std::string("\x1F\x10\x11\x1E", 4)), "▼►◄▲");
    // An explicit length is needed because a plain "\0" literal would make an empty string.
    EXPECT_EQ(fromPc(std::string(1, '\0')), " ");
    EXPECT_EQ(fromPc("\x7F"), "⌂");
}

TEST(Cp437, CharactersThePcLacksBecomeQuestionMarks) { EXPECT_EQ(toPc("€"), "?"); }

TEST(Cp437, MalformedUtf8DoesNotStopTheDecoding) {
    EXPECT_EQ(decodeUtf8("a\xC3z"), U"a\uFFFDz");
    // A cut-off two-byte prefix yields one replacement character per byte rather than stopping the
    // decode.
    EXPECT_EQ(decodeUtf8("\xE2\x94"), U"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace varnel::platform
