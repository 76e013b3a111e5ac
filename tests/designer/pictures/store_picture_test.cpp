// Storing result pictures from scripted designer runs.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <cstdlib>
#include <vector>

#include "shared/picture_file.h"
#include "tests/support/program_run.h"
#include "tests/tools/tool_run.h"

namespace varnel {
namespace {

using testing::freshDirectory;
using testing::readJson;
using testing::runProgram;

// A passive Chebyshev low-pass from the title screen to its result screen.
const std::string kDesign = "PTLP-1\n-40\nK1\n2\nPN1\nT";

// Reads the whole file as bytes. A file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string textOf(const std::filesystem::path& file) {
    const auto bytes = fileBytes(file);
    return {bytes.begin(), bytes.end()};
}

// Sorted, so comparisons do not depend on the directory's iteration order.
std::vector<std::string> namesIn(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The colour numbers of a recorded palette PNG, row by row.
std::vector<std::vector<std::uint8_t>> pngIndexes(const std::filesystem::path& file) {
    // Uses libpng's simplified API. The header is read first, then the format is set to a colour
    // map and PNG_IMAGE_SIZE is taken again because it depends on the format. Row stride 0 means
    // packed rows, giving one index byte per pixel.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << file;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    std::vector<png_color> palette(256);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    pixels.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, palette.data()));
    std::vector<std::vector<std::uint8_t>> rows;
    for (std::uint32_t y = 0; y < image.height; ++y)
        rows.emplace_back(pixels.begin() + y * image.width, pixels.begin() + (y + 1) * image.width);
    return rows;
}

// Each test gets fresh working and record directories, and both are removed afterwards.
class StorePicture : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = freshDirectory("store");
        record_ = freshDirectory("store-record");
    }
    void TearDown() override {
        std::filesystem::remove_all(work_);
        std::filesystem::remove_all(record_);
    }
    std::filesystem::path work_, record_;
};

TEST_F(StorePicture, StoresTheResultAndReplacesItWhenTheOfferedNameIsTaken) {
    // First design stored as TEST.OBR; the Change menu's W leads to a second
    // design with Butterworth, stored under the offered name.
    const std::string keys = kDesign + "STEST\rY" + "WBN1\nTSY\x1b";
    const auto run = runProgram("designer", keys, {{"VARNEL_RECORD", record_.string()}}, work_);
    ASSERT_EQ(run.status, 0) << run.err;

    const auto bytes = fileBytes(work_ / "TEST.OBR");
    // The picture is 401 records of 81 bytes: the byte 80, then 80 bytes holding 640 one-bit
    // pixels. That makes 32481 bytes, the size the listing shows.
    ASSERT_EQ(bytes.size(), 401u * 81u);
    for (std::size_t record = 0; record < 401; ++record) ASSERT_EQ(bytes[record * 81], 80) << record;

    // The second store's listing showed the first picture.
    bool listed = false;
    for (const auto& entry : std::filesystem::directory_iterator(record_)) {
        if (entry.path().extension() != ".json") continue;
        const auto snapshot = readJson(entry.path());
        // The first listing row must begin with the stored name and that size.
        if (snapshot["mode"] == "text" && snapshot["rows"][1].get<std::string>().find(" TEST.OBR      32481 B  │") == 0)
            listed = true;
    }
    EXPECT_TRUE(listed);

    // The file holds the second result exactly as it was shown (the status
    // line lies below row 400 on the 480-row screen).
    std::filesystem::path shown;
    for (const auto& entry : std::filesystem::directory_iterator(record_)) {
        if (entry.path().extension() != ".json") continue;
        const auto snapshot = readJson(entry.path());
        // Picks the recorded graphics screen of the second design and the PNG saved with it.
        if (snapshot["mode"] == "graphics" && snapshot["texts"].dump().find("Butherworth") != std::string::npos)
            shown = record_ / snapshot["png"].get<std::string>();
    }
    ASSERT_FALSE(shown.empty());
    const auto pixels = pngIndexes(shown);
    ASSERT_EQ(pixels.size(), 480u);
    for (int y = 0; y <= 400; ++y)
        for (int x = 0; x < 640; ++x) {
            // Pixels are stored most significant bit first. A set bit must match colour index 0 on
            // screen, and a clear bit any other colour.
            const bool background = (bytes[y * 81 + 1 + x / 8] >> (7 - x % 8)) & 1;
            ASSERT_EQ(background, pixels[y][x] == 0) << "x " << x << ", y " << y;
        }
}

TEST_F(StorePicture, OnThe350RowScreenTheStatusTextIsStoredAndTheRowsBelowAreBackground) {
    // egamono gives a 350-row screen.
    const auto run = runProgram("designer", kDesign + "SMONO\rY\x1b", {{"VARNEL_ADAPTER", "egamono"}}, work_);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto bytes = fileBytes(work_ / "MONO.OBR");
    ASSERT_EQ(bytes.size(), 401u * 81u);
    // 0xFF is eight background pixels, so any other byte in the 80 data bytes means the row has
    // ink.
    auto rowHasInk = [&](int row) {
        for (int k = 1; k <= 80; ++k)
            if (bytes[row * 81 + k] != 0xFF) return true;
        return false;
    };
    // Row 342 carries the status text. Rows 350 to 400 lie below the screen and must be all
    // background.
    EXPECT_TRUE(rowHasInk(342));
    for (int row = 350; row <= 400; ++row) EXPECT_FALSE(rowHasInk(row)) << row;
}

TEST_F(StorePicture, AFailedStoreIsReportedAndLosesNothing) {
    // A directory of the same name cannot be replaced by the picture.
    std::filesystem::create_directory(work_ / "TEST.OBR");
    std::ofstream(work_ / "TEST.OBR" / "keep") << "kept";
    const auto run = runProgram("designer", kDesign + "STEST\rYx", {{"VARNEL_RECORD", record_.string()}}, work_);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(std::filesystem::exists(work_ / "TEST.OBR" / "keep"));
    const auto last = readJson(record_ / "final.json");
    EXPECT_EQ(last["mode"], "text");
    EXPECT_EQ(last["tones"], 1);
    bool reported = false;
    for (const auto& entry : std::filesystem::directory_iterator(record_)) {
        if (entry.path().extension() != ".json") continue;
        const auto snapshot = readJson(entry.path());
        if (snapshot["mode"] == "graphics" &&
            snapshot["texts"].dump().find("< neither TEST.OBR nor TEST.JSON stored: is a directory >") !=
                std::string::npos)
            reported = true;
    }
    EXPECT_TRUE(reported);
    // Only the directory may remain in the working directory.
    for (const auto& entry : std::filesystem::directory_iterator(work_))
        EXPECT_EQ(entry.path().filename(), "TEST.OBR") << "no temporary file may stay behind";
}

// runInRemovedDirectory runs the designer from a directory that no longer exists. The store fails,
// yet the run ends with status 0 and nothing on standard error.
TEST_F(StorePicture, AStoreInARemovedDirectoryIsReportedAndTheDesignGoesOn) {
    const auto run =
        testing::runInRemovedDirectory("designer", kDesign + "STEST\rYx\x1b", {{"VARNEL_RECORD", record_.string()}});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    std::string statusTexts;
    for (const auto& entry : std::filesystem::directory_iterator(record_)) {
        if (entry.path().extension() != ".json") continue;
        const auto snapshot = readJson(entry.path());
        if (snapshot["mode"] == "graphics") statusTexts += snapshot["texts"].dump();
    }
    // The reason is shortened to what the 80 columns of the status line hold.
    EXPECT_NE(statusTexts.find("\"< neither TEST.OBR nor TEST.JSON stored: No such file or directory >\""),
              std::string::npos)
        << statusTexts;
}

// The status texts of every graphics screen of a recorded run.
std::string graphicsTexts(const std::filesystem::path& record) {
    std::string texts;
    for (const auto& entry : std::filesystem::directory_iterator(record)) {
        if (entry.path().extension() != ".json") continue;
        const auto snapshot = readJson(entry.path());
        if (snapshot["mode"] == "graphics") texts += snapshot["texts"].dump();
    }
    return texts;
}

// TEST.JSON is read-only. After the failed store both files keep their old contents, the reason is
// shown, and no other file is left behind.
TEST_F(StorePicture, AWriteProtectedRecordKeepsPictureAndRecordAsTheyWere) {
    std::ofstream(work_ / "TEST.OBR") << "old picture";
    std::ofstream(work_ / "TEST.JSON") << "old record";
    std::filesystem::permissions(work_ / "TEST.JSON", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::group_read |
                                                          std::filesystem::perms::others_read);
    const auto run = runProgram("designer", kDesign + "STEST\rYx\x1b", {{"VARNEL_RECORD", record_.string()}}, work_);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(textOf(work_ / "TEST.OBR"), "old picture");
    EXPECT_EQ(textOf(work_ / "TEST.JSON"), "old record");
    EXPECT_NE(graphicsTexts(record_).find("\"< neither TEST.OBR nor TEST.JSON stored: it is write-protected >\""),
              std::string::npos);
    EXPECT_EQ(namesIn(work_), (std::vector<std::string>{"TEST.JSON", "TEST.OBR"}));
}

// Two designers storing different designs under one name at the same time:
// whichever comes last, its picture and its record are the pair on disk.
TEST_F(StorePicture, ConcurrentStoresOfOneNameLeaveAPictureWithItsOwnRecord) {
    // Each design is first stored alone in its own directory to get its reference picture and
    // record. They must differ, or the pairing check below would prove nothing.
    const std::vector<std::string> designs = {kDesign, "PBLP-1\n-40\nK1\n2\nPN1\nT"};
    std::vector<std::pair<std::vector<std::uint8_t>, std::string>> alone;
    for (const auto& design : designs) {
        const auto directory = freshDirectory("store-alone");
        ASSERT_EQ(runProgram("designer", design + "STEST\rY\x1b", {}, directory).status, 0);
        alone.emplace_back(fileBytes(directory / "TEST.OBR"), textOf(directory / "TEST.JSON"));
        std::filesystem::remove_all(directory);
    }
    ASSERT_NE(alone[0].first, alone[1].first);
    ASSERT_NE(alone[0].second, alone[1].second);

    // One key script per design, written to the record directory for the shell to read.
    for (std::size_t k = 0; k < designs.size(); ++k)
        std::ofstream(record_ / ("keys" + std::to_string(k))) << designs[k] << "STEST\rY\x1b";
    // Starts both designers in the background in the working directory, with VARNEL_UI=script and
    // output discarded, then waits for both.
    const std::string bothAtOnce = "cd " + work_.string() + " && for k in 0 1; do VARNEL_UI=script " +
                                   (testing::buildDir() / "designer").string() + " < " + record_.string() +
                                   "/keys$k > /dev/null 2>&1 & done; wait";
    // Forty rounds give the race many chances to happen. After each round the picture must match
    // one design, the record must be that same design's record, and only the two files may exist.
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(std::system(bothAtOnce.c_str()), 0);
        const auto picture = fileBytes(work_ / "TEST.OBR");
        const auto record = textOf(work_ / "TEST.JSON");
        const bool first = picture == alone[0].first;
        ASSERT_TRUE(first || picture == alone[1].first) << "round " << round;
        ASSERT_EQ(record, alone[first ? 0 : 1].second) << "round " << round;
        ASSERT_EQ(namesIn(work_), (std::vector<std::string>{"TEST.JSON", "TEST.OBR"})) << "round " << round;
    }
}

}  // namespace
}  // namespace varnel
