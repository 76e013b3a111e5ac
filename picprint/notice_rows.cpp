/*
 * Breaks a notice into at most a given number of rows for the graphics text. The text is split at
 * blanks into words, and any word wider than a row is cut in its middle. The words are then packed
 * into rows greedily. While the rows are still too many, the longest word is cut shorter and the
 * words are packed again.
 */
#include "picprint/notice_rows.h"

#include <algorithm>

namespace varnel {

namespace {

constexpr std::string_view kCut = "...";

std::vector<std::string> words(std::string_view text) {
    std::vector<std::string> result;
    std::size_t at = 0;
    while (at < text.size()) {
        // find gives npos after the last blank; min turns that into the text's end. A run of
        // blanks gives end == at, so no empty word is kept.
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (end > at) result.emplace_back(text.substr(at, end - at));
        at = end + 1;
    }
    return result;
}

// Keeps the start and the end of the word, `length` characters in all.
void shortenMiddle(std::string& word, std::size_t length) {
    // Keeps (kept + 1) / 2 leading and kept / 2 trailing characters around the cut. Example: a
    // 10-character word cut to length 7 gives kept 4: 2 leading, "...", 2 trailing.
    const std::size_t kept = length - kCut.size();
    word = word.substr(0, (kept + 1) / 2) + std::string(kCut) + word.substr(word.size() - kept / 2);
}

std::vector<std::string> fill(const std::vector<std::string>& words, std::size_t columns) {
    std::vector<std::string> rows;
    for (const auto& word : words) {
        // A word joins the last row after one blank only while the row stays within `columns`;
        // otherwise it starts a new row.
        if (!rows.empty() && rows.back().size() + 1 + word.size() <= columns) {
            rows.back() += ' ' + word;
        } else {
            rows.push_back(word);
        }
    }
    return rows;
}

}  // namespace

std::vector<std::string> noticeRows(std::string_view text, std::size_t columns, std::size_t rows) {
    auto pieces = words(text);
    for (auto& word : pieces) {
        if (word.size() > columns) shortenMiddle(word, columns);
    }
    auto filled = fill(pieces, columns);
    while (filled.size() > rows) {
        auto longest = std::max_element(pieces.begin(), pieces.end(),
                                        [](const auto& a, const auto& b) { return a.size() < b.size(); });
        // A longest word of at most 6 characters cannot usefully shrink further, so the surplus
        // rows are dropped instead.
        if (longest->size() <= 2 * kCut.size()) {
            filled.resize(rows);
            break;
        }
        // Each round cuts the longest word to three quarters of its length, never below 6.
        // Example: 40 becomes 30, and 7 becomes 6, so the loop always progresses.
        shortenMiddle(*longest, std::max(2 * kCut.size(), longest->size() * 3 / 4));
        filled = fill(pieces, columns);
    }
    return filled;
}

}  // namespace varnel
