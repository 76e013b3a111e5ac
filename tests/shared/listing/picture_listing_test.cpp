#include "shared/picture_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/program_run.h"
#include "tests/support/scripted_pc.h"

namespace varnel {
namespace {

using testing::makeScriptedPc;
using testing::runUntilKeysEnd;
using testing::screenRow;
using testing::trimmedRow;

// Runs each test in a directory of its own holding the given pictures.
class PictureListing : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        directory_ = testing::freshDirectory("listing");
        std::filesystem::current_path(directory_);
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(directory_);
    }
    void addPicture(const std::string& name, std::size_t bytes) {
        std::ofstream(directory_ / name, std::ios::binary) << std::string(bytes, 'x');
    }
    void addPictures(int count) {
        for (int i = 0; i < count; ++i) {
            std::string name = std::to_string(i);
            name.insert(0, 3 - std::min<std::size_t>(name.size(), 3), '0');
            addPicture("P" + name + ".OBR", 81);
        }
    }

    std::filesystem::path previous_, directory_;
};

TEST_F(PictureListing, NoPictureMessageInEachProgramsWords) {
    auto pc = makeScriptedPc("");
    PromptAnchor anchor;
    EXPECT_TRUE(listPictures(*pc, anchor, ListingProgram::Designer, "OBR"));
    EXPECT_EQ(trimmedRow(*pc, 1), "   There is no file *.OBR on disk.");
    EXPECT_EQ(pc->console.row(), 1);

    auto picprint = makeScriptedPc("");
    EXPECT_TRUE(listPictures(*picprint, anchor, ListingProgram::Picprint, "OBR"));
    EXPECT_EQ(trimmedRow(*picprint, 1), "   There is no file *.OBR on the disk.");
    EXPECT_EQ(screenRow(*picprint, 2), std::string(80, '='));
}

TEST_F(PictureListing, ThreeEntriesALineWithTheirSizes) {
    addPicture("B.OBR", 32481);
    addPicture("A1.OBR", 81);
    addPicture("a.obr", 7);
    addPicture("C.OBR", 1234567);
    addPicture("NOTE.TXT", 5);
    auto pc = makeScriptedPc("");
    PromptAnchor anchor;
    EXPECT_FALSE(listPictures(*pc, anchor, ListingProgram::Designer, "OBR"));
    EXPECT_EQ(trimmedRow(*pc, 1), "These pictures are on the disk :");
    EXPECT_EQ(trimmedRow(*pc, 2),
              " A1.OBR           81 B  │  B.OBR         32481 B  │  C.OBR        1234567 B  │");
    // Sorted by character code: lower-case letters come after upper-case ones.
    EXPECT_EQ(trimmedRow(*pc, 3), " a.obr             7 B  │");
    // The name stands on cyan, the rest on light grey.
    EXPECT_EQ(pc->console.cell(2, 2).attribute >> 4, 3);
    EXPECT_EQ(pc->console.cell(15, 2).attribute >> 4, 7);
    EXPECT_EQ(pc->console.row(), 3);
}

TEST_F(PictureListing, PicprintsHeadingAndClosingRule) {
    addPicture("A.OBR", 81);
    auto pc = makeScriptedPc("");
    PromptAnchor anchor;
    EXPECT_FALSE(listPictures(*pc, anchor, ListingProgram::Picprint, "OBR"));
    EXPECT_EQ(trimmedRow(*pc, 1), " These pictures are on the disk :");
    EXPECT_EQ(trimmedRow(*pc, 2), " A.OBR            81 B  │");
    EXPECT_EQ(screenRow(*pc, 3), std::string(80, '='));
    EXPECT_EQ(pc->console.cell(15, 2).attribute >> 4, 0);
}

TEST_F(PictureListing, WaitsForAKeyAfterEveryPage) {
    struct Case {
        int pictures;
        ListingProgram program;
        int keys;
    };
    for (const Case c : {Case{68, ListingProgram::Designer, 0}, Case{69, ListingProgram::Designer, 1},
                         Case{70, ListingProgram::Designer, 1}, Case{66, ListingProgram::Picprint, 1},
                         Case{150, ListingProgram::Designer, 1}}) {
        for (const auto& entry : std::filesystem::directory_iterator(directory_)) std::filesystem::remove(entry);
        addPictures(c.pictures);
        auto pc = makeScriptedPc(std::string(c.keys, 'x'));
        PromptAnchor anchor;
        listPictures(*pc, anchor, c.program, "OBR");
        EXPECT_EQ(pc->keysTaken(), c.keys) << c.pictures;
    }
}

TEST_F(PictureListing, TheWaitShowsTheArrowAndOnlyTheFirst99AreListed) {
    addPictures(150);
    auto pc = makeScriptedPc("");
    PromptAnchor anchor;
    EXPECT_TRUE(runUntilKeysEnd([&] { listPictures(*pc, anchor, ListingProgram::Designer, "OBR"); }));
    EXPECT_EQ(trimmedRow(*pc, pc->console.row()), "< ↓ >");
    auto rest = makeScriptedPc("x");
    listPictures(*rest, anchor, ListingProgram::Designer, "OBR");
    // 99 entries fill 33 lines; the cursor stands at the start of the next.
    EXPECT_EQ(rest->console.column(), 1);
    const std::string last = trimmedRow(*rest, rest->console.row() - 1);
    EXPECT_EQ(last.substr(last.size() - 26, 6), "P098.O") << last;
    EXPECT_EQ(last.find("P099"), std::string::npos);
}

struct NameCase {
    ListingProgram program;
    std::string keys;
    std::string name;
    char answer;
};

class NameEntry : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameEntry, BuildsTheFileNameFromTheTypedKeys) {
    const auto& c = GetParam();
    auto pc = makeScriptedPc(c.keys);
    char answer = 0;
    EXPECT_EQ(enterPictureName(*pc, c.program, "OBR", answer), c.name) << c.keys;
    EXPECT_EQ(answer, c.answer);
}

using namespace std::string_literals;
INSTANTIATE_TEST_SUITE_P(
    Cases, NameEntry,
    ::testing::Values(NameCase{ListingProgram::Designer, "abcdefghiy", "ABCDEFGH.OBR", 'A'},
                      NameCase{ListingProgram::Designer, "a\ra", "A.OBR", 'A'},
                      NameCase{ListingProgram::Designer, "\r.t.y", "T.OBR", 'A'},
                      NameCase{ListingProgram::Designer, "\bt \t,*/\\?1\bx.a", "TX.OBR", 'A'},
                      NameCase{ListingProgram::Designer, "q\rn", "", 'N'},
                      NameCase{ListingProgram::Picprint, "a b\ran", "", 'N'},
                      NameCase{ListingProgram::Picprint, "a b\ry", "A B.OBR", 'A'},
                      NameCase{ListingProgram::Picprint, "../x/\0y.\x1b"s, "XY.OBR", kEscape},
                      NameCase{ListingProgram::Picprint, "a*+:<>?|\ty\r\x1b"s, "A\tY.OBR", kEscape}));

TEST(NameEntryScreen, TheConfirmationReplacesTheTypedLine) {
    auto pc = makeScriptedPc("test\r");
    char answer = 0;
    writeTextAt(*pc, 1, 5, "Name of the file to store the picture : ");
    EXPECT_TRUE(runUntilKeysEnd([&] { enterPictureName(*pc, ListingProgram::Designer, "OBR", answer); }));
    EXPECT_EQ(trimmedRow(*pc, 5), "TEST.OBR ? (Y/N)");
}

}  // namespace
}  // namespace varnel
