#pragma once
// picprint's notices (a printer that failed, a file that is no picture) in
// rows of the 80-column graphics text, so that none runs off the screen.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

constexpr std::size_t kNoticeColumns = 80;
constexpr std::size_t kNoticeRows = 2;

// The text broken at blanks into at most `rows` rows of at most `columns`
// characters. What would not fit is taken from the middle of the longest
// words (a printer's path, say), so that the start and the reason at the end
// stay readable.
std::vector<std::string> noticeRows(std::string_view text, std::size_t columns = kNoticeColumns,
                                    std::size_t rows = kNoticeRows);

}  // namespace varnel
