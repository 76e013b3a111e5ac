#pragma once
// What the listing of stored pictures shows and in which order, and which keys
// the name entry takes; the screen work is done by the dialogs of each program.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

// designer and picprint list and take names with small differences in wording,
// page length and accepted keys.
enum class ListingProgram { Designer, Picprint };

struct PictureEntry {
    std::string name;  // as the directory holds it, e.g. FILTER1.OBR
    std::uint64_t sizeBytes = 0;
    bool operator==(const PictureEntry&) const = default;
};

constexpr std::size_t kMostListedPictures = 99;
constexpr std::size_t kNameCompareLength = 8;
constexpr std::array<int, 3> kListingColumns{2, 28, 54};
// From the start of an entry's name to its size field.
constexpr int kListingSizeOffset = 13;
constexpr std::string_view kListingEntryEnd = " B  │";
constexpr std::string_view kListingPageWait = "< ↓ >";

// The current directory by its relative name: listing it and writing into it
// fail in the ordinary way even when it was removed under the program, where
// asking for its full path fails outright.
inline const std::filesystem::path kCurrentDirectory{"."};

// A name the pattern "*." + extension finds: one to eight characters without a
// point, a point, and the extension in any letter case (a.obr, Test.Obr).
bool matchesPicturePattern(std::string_view name, std::string_view extension);

// The matching entries of the directory, at most 99, in the order our
// directory search delivers them: by the bytes of their names. Entries of any
// kind are taken; the size is 0 for what is not a regular file.
std::vector<PictureEntry> findPictures(const std::filesystem::path& directory, std::string_view extension);

// The listing order: a bubble sort that compares at most the first eight
// characters by character code and leaves names alone that agree there or
// where one ends first, so A.OBR comes before A1.OBR and entries that agree
// keep their order.
void sortListing(std::vector<PictureEntry>& entries);

// findPictures followed by sortListing.
std::vector<PictureEntry> collectPictures(const std::filesystem::path& directory, std::string_view extension);

// Column of the entry with this 0-based position in the listing; three to a line.
int listingColumn(std::size_t index);
// A line break follows the entry that fills a line.
bool lineEndsAfter(std::size_t index);
// designer waits for a key after every 69 entries, picprint after every 66.
std::size_t entriesPerListingPage(ListingProgram program);
bool pageWaitAfter(std::size_t index, ListingProgram program);

// The size right-aligned in six characters (wider if it needs more).
std::string listingSizeText(std::uint64_t sizeBytes);

std::string listingHeading(ListingProgram program);
std::string noPictureMessage(ListingProgram program, std::string_view extension);

// Keys the name entry drops. picprint also drops / and the zero character so
// that a typed name never reaches another directory.
bool nameEntryIgnores(ListingProgram program, char key);

// The file a typed name stands for: the name itself when such a file exists,
// otherwise the one entry of the directory that differs from it only in letter
// case (a.obr for A.OBR), otherwise the name itself.
std::filesystem::path resolvePictureName(const std::filesystem::path& directory, std::string_view name);

}  // namespace varnel
