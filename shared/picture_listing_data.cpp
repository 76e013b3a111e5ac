/*
 * Finds, orders and lays out the stored pictures, and holds each program's texts and key rules for
 * the listing. findPictures keeps the names that match the pattern, sorts them by full name and
 * cuts the list to kMostListedPictures. sortListing then reorders the list by the first
 * kNameCompareLength characters with a bubble sort. The column, line-end and page helpers all work
 * from an entry's index in that final order. resolvePictureName maps a typed name to a directory
 * entry whose name differs only in case.
 */
#include "shared/picture_listing_data.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <utility>

namespace varnel {

namespace {

// Only ASCII a to z change; every other byte is returned as it is.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return upper(x) == upper(y);
           });
}

// True when the bubble sort swaps the pair: b has the smaller code at the first
// of the first eight positions where the names differ.
bool swapsWith(std::string_view a, std::string_view b) {
    // Names that are equal over the compared length, or where one is a prefix of the other, never
    // swap.
    const std::size_t length = std::min({a.size(), b.size(), kNameCompareLength});
    for (std::size_t k = 0; k < length; ++k) {
        const auto codeA = static_cast<unsigned char>(a[k]);
        const auto codeB = static_cast<unsigned char>(b[k]);
        if (codeA != codeB) return codeB < codeA;
    }
    return false;
}

}  // namespace

bool matchesPicturePattern(std::string_view name, std::string_view extension) {
    const auto point = name.find('.');
    // Only the first point counts: "A.B.PIC" compares "B.PIC" with the extension. A point at
    // position 0 or beyond kNameCompareLength rejects the name, and the extension compares without
    // regard to case.
    if (point == std::string_view::npos || point == 0 || point > kNameCompareLength) return false;
    return equalIgnoringCase(name.substr(point + 1), extension);
}

std::vector<PictureEntry> findPictures(const std::filesystem::path& directory, std::string_view extension) {
    std::vector<PictureEntry> found;
    std::error_code error;
    // Iteration stops quietly at the first error, so the list holds what was found up to that
    // point.
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!matchesPicturePattern(name, extension)) continue;
        std::error_code sizeError;
        const bool regular = it->is_regular_file(sizeError);
        // Entries that are not regular files, or whose size cannot be read, are still listed, with
        // size 0.
        const auto size = regular ? it->file_size(sizeError) : 0;
        found.push_back({name, sizeError ? 0 : size});
    }
    // Sorting by full name before the cut makes the kept entries independent of the directory's
    // own order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    if (found.size() > kMostListedPictures) found.resize(kMostListedPictures);
    return found;
}

void sortListing(std::vector<PictureEntry>& entries) {
    // Each pass shrinks the range by one, and swaps happen only on a strict difference, so names
    // tied over the compared length keep the order from findPictures.
    for (std::size_t pass = entries.size(); pass >= 2; --pass) {
        for (std::size_t i = 1; i < pass; ++i) {
            if (swapsWith(entries[i - 1].name, entries[i].name)) std::swap(entries[i - 1], entries[i]);
        }
    }
}

std::vector<PictureEntry> collectPictures(const std::filesystem::path& directory, std::string_view extension) {
    auto entries = findPictures(directory, extension);
    sortListing(entries);
    return entries;
}

int listingColumn(std::size_t index) { return kListingColumns[index % kListingColumns.size()]; }

// The line ends after the entry that takes the last column: with N columns, after indexes N-1,
// 2N-1 and so on.
bool lineEndsAfter(std::size_t index) { return index % kListingColumns.size() == kListingColumns.size() - 1; }

std::size_t entriesPerListingPage(ListingProgram program) { return program == ListingProgram::Designer ? 69 : 66; }

bool pageWaitAfter(std::size_t index, ListingProgram program) {
    // The wait comes after every full page: in designer after indexes 68, 137 and so on, in
    // picprint after 65, 131 and so on.
    return (index + 1) % entriesPerListingPage(program) == 0;
}

std::string listingSizeText(std::uint64_t sizeBytes) {
    char buffer[32];
    // Sizes are right-aligned in six places; a larger size widens the text rather than being cut.
    std::snprintf(buffer, sizeof buffer, "%6llu", static_cast<unsigned long long>(sizeBytes));
    return buffer;
}

std::string listingHeading(ListingProgram program) {
    return program == ListingProgram::Designer ? "These pictures are on the disk :" : " These pictures are on the disk :";
}

std::string noPictureMessage(ListingProgram program, std::string_view extension) {
    const std::string ending = program == ListingProgram::Designer ? " on disk." : " on the disk.";
    return "   There is no file *." + std::string(extension) + ending;
}

bool nameEntryIgnores(ListingProgram program, char key) {
    constexpr std::string_view kDesignerIgnored = " \"*+,/:;<=>?\\^|\x7f";
    constexpr std::string_view kPicprintIgnored = "*+:<>?|/";
    // Picprint ignores only NUL and its listed characters, so other control keys reach the name.
    if (program == ListingProgram::Picprint) return key == '\0' || kPicprintIgnored.find(key) != std::string_view::npos;
    const auto code = static_cast<unsigned char>(key);
    // In designer, every code below 32 is ignored except backspace (8) and Enter (13).
    if (code < 32) return code != 8 && code != 13;
    return kDesignerIgnored.find(key) != std::string_view::npos;
}

std::filesystem::path resolvePictureName(const std::filesystem::path& directory, std::string_view name) {
    const auto exact = directory / name;
    std::error_code error;
    // The exact name wins. Otherwise a single case-insensitive match is used, and no match or
    // several matches return the exact path.
    if (std::filesystem::exists(exact, error)) return exact;
    std::filesystem::path match;
    int matches = 0;
    for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
        if (equalIgnoringCase(it->path().filename().string(), name)) {
            match = it->path();
            ++matches;
        }
    }
    return matches == 1 ? match : exact;
}

}  // namespace varnel
