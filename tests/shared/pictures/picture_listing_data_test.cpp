/*
 * Tests the data behind the picture listing. Names match one to eight characters, a dot and the
 * extension in any letter case. Ties keep their found order when sorting, and a directory yields
 * at most 99 entries with their sizes. Entries are laid out three to a line with a key wait after
 * each full page. The tests also cover each program's messages and the keys each drops during name
 * entry, and finding the file a typed name means when only letter case differs.
 */
#include "shared/picture_listing_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Writes `size` bytes of 'x', so the entry's listed size is known.
void createFile(const fs::path& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

std::vector<std::string> namesOf(const std::vector<PictureEntry>& entries) {
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
}

// The first eight characters must be the whole name part: nine characters, none, or a second dot
// fail, while a space is allowed.
TEST(PicturePattern, FindsOneToEightCharactersAndTheExtensionInAnyCase) {
    const std::pair<const char*, bool> cases[] = {
        {"A.OBR", true},         {"a.obr", true},          {"Test.Obr", true},   {"ABCDEFGH.OBR", true},
        {"ABCDEFGHI.OBR", false}, {".OBR", false},         {"A.OBRX", false},    {"A.TXT", false},
        {"A.B.OBR", false},      {"A", false},             {"A.OB", false},      {"FILTER 1.OBR", true},
    };
    for (const auto& [name, matches] : cases) EXPECT_EQ(matchesPicturePattern(name, "OBR"), matches) << name;
}

// Codes are compared unsigned: 'a' sorts after 'Z' and 0x80 after 'a'. Names equal in their first
// eight characters keep their found order, as with .OBS before .OBR. The last case expects two
// names without a dot to keep their found order.
TEST(ListingOrder, ComparesTheFirstEightCharactersByCodeAndKeepsTiesInOrder) {
    struct Case {
        std::vector<std::string> found;
        std::vector<std::string> listed;
    };
    const Case cases[] = {
        {{"A1.OBR", "A.OBR"}, {"A.OBR", "A1.OBR"}},
        {{"C.OBR", "B.OBR", "A.OBR"}, {"A.OBR", "B.OBR", "C.OBR"}},
        {{"a.obr", "B.OBR", "\x80.OBR", "Z.OBR"}, {"B.OBR", "Z.OBR", "a.obr", "\x80.OBR"}},
        {{"ABCDEFGZ.OBR", "ABCDEFGA.OBR"}, {"ABCDEFGA.OBR", "ABCDEFGZ.OBR"}},
        {{"ABCDEFGH.OBS", "ABCDEFGH.OBR"}, {"ABCDEFGH.OBS", "ABCDEFGH.OBR"}},
        {{"ABCDEFGH.obr", "ABCDEFGH.OBR", "A.OBR"}, {"A.OBR", "ABCDEFGH.obr", "ABCDEFGH.OBR"}},
        {{"AB", "A"}, {"AB", "A"}},
    };
    for (const auto& c : cases) {
        std::vector<PictureEntry> entries;
        for (const auto& name : c.found) entries.push_back({name, 0});
        sortListing(entries);
        EXPECT_EQ(namesOf(entries), c.listed);
    }
}

TEST(PictureSearch, CollectsOnlyTheFirst99MatchingNamesWithTheirSizes) {
    const auto directory = testing::freshDirectory("picture-search");
    std::vector<std::string> names;
    for (int i = 0; i < 150; ++i) {
        std::string name = "P";
        // append(str, 1) drops the first digit, so i = 5 gives "1005", then "005" and "P005.OBR".
        // The names are P000 to P149.
        name.append(std::to_string(1000 + i), 1);
        name.append(".OBR");
        names.push_back(name);
    }
    // Shuffling keeps the creation order from deciding the result.
    std::shuffle(names.begin(), names.end(), std::mt19937(11));
    for (const auto& name : names) createFile(directory / name, 10);
    createFile(directory / "NOTES.TXT", 5);
    createFile(directory / "TOOLONGNAME.OBR", 5);
    createFile(directory / "a.obr", 401 * 81);
    fs::create_directory(directory / "SUB.OBR");

    // The test expects the 99 that sort first, P000 to P098. SUB.OBR and a.obr match but sort
    // after every P name, so they are left out.
    const auto entries = collectPictures(directory, "OBR");
    ASSERT_EQ(entries.size(), 99u);
    EXPECT_EQ(entries.front(), (PictureEntry{"P000.OBR", 10}));
    EXPECT_EQ(entries.back().name, "P098.OBR");
    fs::remove_all(directory);
}

TEST(PictureSearch, TakesEntriesOfAnyKindAndAnyLetterCase) {
    const auto directory = testing::freshDirectory("picture-kinds");
    createFile(directory / "a.obr", 401 * 81);
    createFile(directory / "B.Obr", 0);
    fs::create_directory(directory / "SUB.OBR");
    // A directory is listed like a file, with size 0. Sorting by code puts "B.Obr" and "SUB.OBR"
    // before "a.obr".
    const std::vector<PictureEntry> expected{{"B.Obr", 0}, {"SUB.OBR", 0}, {"a.obr", 32481}};
    EXPECT_EQ(collectPictures(directory, "OBR"), expected);
    // A missing directory gives an empty list rather than an error.
    EXPECT_TRUE(collectPictures(directory / "missing", "OBR").empty());
    fs::remove_all(directory);
}

TEST(ListingLayout, PutsThreeEntriesALineAtColumns2_28_54) {
    // Columns repeat 26 apart, and a line ends after every third entry, e.g. index 5.
    const int columns[] = {2, 28, 54, 2, 28, 54, 2};
    for (std::size_t i = 0; i < std::size(columns); ++i) {
        EXPECT_EQ(listingColumn(i), columns[i]) << i;
        EXPECT_EQ(lineEndsAfter(i), i % 3 == 2) << i;
    }
    // Sizes are right-aligned to six characters; a longer number is given whole.
    EXPECT_EQ(listingSizeText(32481), " 32481");
    EXPECT_EQ(listingSizeText(0), "     0");
    EXPECT_EQ(listingSizeText(12345678), "12345678");
}

TEST(ListingLayout, WaitsForAKeyAfterEveryFullPage) {
    struct Case {
        ListingProgram program;
        std::size_t entries;
        std::vector<std::size_t> waitsAfter;
    };
    // Designer waits once after the 69th entry (index 68), and only when that entry exists;
    // Picprint waits after the 66th. Even 99 entries never fill a second page.
    const Case cases[] = {
        {ListingProgram::Designer, 68, {}},   {ListingProgram::Designer, 69, {68}},
        {ListingProgram::Designer, 70, {68}}, {ListingProgram::Designer, 99, {68}},
        {ListingProgram::Picprint, 66, {65}}, {ListingProgram::Picprint, 99, {65}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> waits;
        for (std::size_t i = 0; i < c.entries; ++i) {
            if (pageWaitAfter(i, c.program)) waits.push_back(i);
        }
        EXPECT_EQ(waits, c.waitsAfter) << c.entries << " entries";
    }
}

TEST(ListingLayout, SpeaksInEachProgramsWords) {
    // The two headings differ only in Picprint's leading space; the messages differ in "on disk"
    // against "on the disk".
    EXPECT_EQ(listingHeading(ListingProgram::Designer), "These pictures are on the disk :");
    EXPECT_EQ(listingHeading(ListingProgram::Picprint), " These pictures are on the disk :");
    EXPECT_EQ(noPictureMessage(ListingProgram::Designer, "OBR"), "   There is no file *.OBR on disk.");
    EXPECT_EQ(noPictureMessage(ListingProgram::Picprint, "OBR"), "   There is no file *.OBR on the disk.");
}

TEST(NameEntryKeys, EachProgramDropsItsOwnKeysAndNeitherTakesAPath) {
    struct Case {
        char key;
        bool designerIgnores;
        bool picprintIgnores;
    };
    // Both programs take letters, digits, backspace (8) and enter (13). Only Designer drops space,
    // tab, escape, 127 and several punctuation keys. Both drop wildcards, '|', ':', '/' and NUL.
    const Case cases[] = {
        {'A', false, false},  {'7', false, false},  {'.', false, false},  {'@', false, false},
        {'[', false, false},  {'\x80', false, false}, {8, false, false},  {13, false, false},
        {' ', true, false},   {'\t', true, false},  {27, true, false},    {',', true, false},
        {'\\', true, false},  {'"', true, false},   {';', true, false},   {127, true, false},
        {'*', true, true},    {'?', true, true},    {'|', true, true},    {':', true, true},
        {'/', true, true},    {'\0', true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameEntryIgnores(ListingProgram::Designer, c.key), c.designerIgnores) << int(c.key);
        EXPECT_EQ(nameEntryIgnores(ListingProgram::Picprint, c.key), c.picprintIgnores) << int(c.key);
    }
}

TEST(PictureNames, ATypedNameFindsTheFileThatDiffersOnlyInLetterCase) {
    const auto directory = testing::freshDirectory("picture-names");
    // For "C.OBR" two spellings exist, c.obr and C.obr, and no exact match.
    for (const char* name : {"a.obr", "B.OBR", "b.obr", "c.obr", "C.obr"}) createFile(directory / name, 1);
    const std::pair<const char*, const char*> cases[] = {
        {"A.OBR", "a.obr"}, {"B.OBR", "B.OBR"}, {"C.OBR", "C.OBR"}, {"D.OBR", "D.OBR"}};
    for (const auto& [typed, found] : cases) EXPECT_EQ(resolvePictureName(directory, typed), directory / found);
    fs::remove_all(directory);
}

}  // namespace
}  // namespace varnel
