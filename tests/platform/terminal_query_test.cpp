// What the terminal answers at start-up, and which way of showing graphics
// screens follows from it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/terminal_query.h"

namespace varnel::platform {
namespace {

// One raw reply fed to readAnswer, with the fields it is expected to yield. name labels the test
// and its printout.
struct AnswerCase {
    const char* name;
    std::string bytes;
    bool answered;
    bool sixel;
    bool kitty;
    std::string typedAhead;
};

// Lets gtest print a case by its name rather than by bytes full of escape characters.
void PrintTo(const AnswerCase& answer, std::ostream* out) { *out << answer.name; }

class TerminalAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TerminalAnswers, AreReadFromTheReplies) {
    const auto& c = GetParam();
    const TerminalAnswer answer = readAnswer(c.bytes);
    EXPECT_EQ(answer.answered, c.answered);
    EXPECT_EQ(answer.sixel, c.sixel);
    EXPECT_EQ(answer.kitty, c.kitty);
    EXPECT_EQ(answer.typedAhead, c.typedAhead);
}

// Attribute 4 in the device-attributes list means sixel, while 14 does not. A kitty graphics reply
// ending in OK sets kitty, and an error reply does not. Bytes outside a reply are kept in
// typedAhead. A reply cut off before its final 'c' counts as no answer, and all its bytes are kept
// as typed ahead.
INSTANTIATE_TEST_SUITE_P(
    Replies, TerminalAnswers,
    ::testing::Values(AnswerCase{"XtermWithSixel", "\033[?63;1;2;4;6;9;15;22c", true, true, false, ""},
                      AnswerCase{"VteWithoutSixel", "\033[?65;1;9c", true, false, false, ""},
                      AnswerCase{"AttributeFourteenIsNoSixel", "\033[?62;14;44c", true, false, false, ""},
                      AnswerCase{"Kitty", "\033_Gi=31;OK\033\\\033[?62;c", true, false, true, ""},
                      AnswerCase{"KittyQueryRefused", "\033_Gi=31;EINVAL:bad\033\\\033[?62;c", true, false, false, ""},
                      AnswerCase{"KeysTypedAround", "p\033[?1;2cT", true, false, false, "pT"},
                      AnswerCase{"Silence", "", false, false, false, ""},
                      AnswerCase{"CutOffReply", "\033[?62;4", false, false, false, "\033[?62;4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A default answer gives Symbols. When both sixel and kitty are set, Kitty wins over Sixel.
TEST(PictureModes, FollowTheAnswer) {
    TerminalAnswer answer;
    EXPECT_EQ(pictureModeFor(answer), PictureMode::Symbols);
    answer.answered = true;
    answer.sixel = true;
    EXPECT_EQ(pictureModeFor(answer), PictureMode::Sixel);
    answer.kitty = true;
    EXPECT_EQ(pictureModeFor(answer), PictureMode::Kitty);
}

// A null or empty value forces nothing. Names match regardless of case ("Symbols"), and an unknown
// name throws a runtime_error whose one-line message lists the accepted names.
TEST(PictureModes, VarnelPicturesForcesOneOrIsRefusedInOneLine) {
    EXPECT_EQ(forcedPictureMode(nullptr), std::nullopt);
    EXPECT_EQ(forcedPictureMode(""), std::nullopt);
    EXPECT_EQ(forcedPictureMode("sixel"), PictureMode::Sixel);
    EXPECT_EQ(forcedPictureMode("kitty"), PictureMode::Kitty);
    EXPECT_EQ(forcedPictureMode("iterm"), PictureMode::Iterm);
    EXPECT_EQ(forcedPictureMode("Symbols"), PictureMode::Symbols);
    try {
        forcedPictureMode("ascii");
        FAIL() << "an unknown mode must be refused";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "VARNEL_PICTURES: unknown mode \"ascii\" (sixel, kitty, iterm or symbols)");
    }
}

}  // namespace
}  // namespace varnel::platform
