/*
 * Checks how noticeRows breaks a notice into rows. A text that fits stays one row unchanged, a
 * longer one wraps at a blank, and a text too long for every row loses characters from the middle
 * of its longest words, marked by "...". Every row stays within kNoticeColumns.
 */
#include "picprint/notice_rows.h"

#include <gtest/gtest.h>

namespace varnel {
namespace {

// Rejoins rows with one blank between them, so a wrap that only split at a blank gives back the
// original text exactly.
std::string joined(const std::vector<std::string>& rows) {
    std::string text;
    for (const auto& row : rows) text += (text.empty() ? "" : " ") + row;
    return text;
}

TEST(NoticeRows, ATextThatFitsStaysOnOneRowAsItIs) {
    const std::string text = "* the picture could not be printed: the printer command ended with status 1 *";
    EXPECT_EQ(noticeRows(text), std::vector<std::string>{text});
}

TEST(NoticeRows, ALongerTextWrapsOntoASecondRowAtABlank) {
    const std::string text = "* the picture could not be printed: the printer /tmp/varnel-printers/lpt1-fifo "
                             "did not take the end of the broken-off print *";
    const auto rows = noticeRows(text);
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& row : rows) EXPECT_LE(row.size(), kNoticeColumns) << row;
    EXPECT_EQ(joined(rows), text);
}

TEST(NoticeRows, WhatDoesNotFitIsTakenFromTheMiddleOfTheLongestWords) {
    // The 300 'd' characters make one word longer than the rows can hold, so it must be cut rather
    // than wrapped.
    const std::string path = "/" + std::string(300, 'd') + "/printer";
    const struct {
        std::string text;
        std::string start, end;
    } cases[] = {
        {"* the picture could not be printed: the printer " + path + " cannot be opened: No such file or directory *",
         "* the picture could not be printed: the printer /ddd", "ddd/printer cannot be opened: No such file or directory *"},
        {path, "/ddd", "ddd/printer"},
        {std::string(200, 'a') + " " + std::string(200, 'b') + " " + std::string(200, 'c'), "aaa", "ccc"},
    };
    for (const auto& c : cases) {
        const auto rows = noticeRows(c.text);
        ASSERT_LE(rows.size(), kNoticeRows);
        for (const auto& row : rows) EXPECT_LE(row.size(), kNoticeColumns) << row;
        const auto text = joined(rows);
        // rfind with a start position of 0 returns 0 only when the text begins with c.start.
        EXPECT_EQ(text.rfind(c.start, 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - c.end.size()), c.end) << text;
        EXPECT_NE(text.find("..."), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace varnel
