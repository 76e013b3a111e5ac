// obr2png as a user runs it: good pictures become PNGs, anything else is
// refused in one line and leaves nothing behind.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>

#include "shared/picture_file.h"
#include "tests/support/program_run.h"
#include "tests/tools/tool_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// The fixed seed gives every run the same random picture, so a failure can be reproduced.
std::vector<PictureRow> randomPicture(int rows) {
    std::mt19937 random(31);
    std::vector<PictureRow> picture(static_cast<std::size_t>(rows));
    for (auto& row : picture) {
        for (auto& byte : row.pixels) byte = static_cast<std::uint8_t>(random());
    }
    return picture;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counting directory entries before and after a run shows whether the tool left any file behind.
std::size_t entriesIn(const fs::path& directory) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(directory), fs::directory_iterator()));
}

class Obr2png : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("obr2png"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_F(Obr2png, TurnsAPictureIntoABlackOnWhitePngOneRowPerRecord) {
    const auto picture = randomPicture(kDesignerPictureRows);
    ASSERT_TRUE(writePictureFile(directory_ / "TEST.OBR", picture).stored);
    const struct {
        std::vector<std::string> arguments;
        fs::path png;
    } cases[] = {
        {{(directory_ / "TEST.OBR").string()}, directory_ / "TEST.png"},
        {{(directory_ / "TEST.OBR").string(), (directory_ / "out.png").string()}, directory_ / "out.png"},
    };
    for (const auto& c : cases) {
        const auto run = testing::runTool("obr2png", c.arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const auto png = testing::readGreyPng(c.png);
        ASSERT_EQ(png.width, 640);
        ASSERT_EQ(png.height, 401);
        for (int y = 0; y < png.height; ++y) {
            for (int x = 0; x < png.width; ++x) {
                // Every pixel of the PNG must be inked exactly where the corresponding row of the
                // picture says ink.
                ASSERT_EQ(png.at(x, y), picture[static_cast<std::size_t>(y)].isInk(x)) << x << "," << y;
            }
        }
    }
}

TEST_F(Obr2png, RefusesWhatIsNotAPictureInOneLineNamingFileAndReason) {
    auto badCount = encodePicture(randomPicture(3));
    // Zeroing one byte of the encoded three-row picture must be reported against row 2.
    badCount[2 * 81] = 0;
    fs::create_directory(directory_ / "DIR.OBR");
    const struct {
        const char* file;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"EMPTY.OBR", {}, "no complete record"},
        {"SHORT.OBR", std::vector<std::uint8_t>(80, 80), "no complete record"},
        {"COUNT.OBR", badCount, "row 2"},
        {"LONG.OBR", encodePicture(randomPicture(482)), "more than 481 rows"},
        {"MISSING.OBR", {}, "cannot be opened"},
        {"DIR.OBR", {}, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto file = directory_ / c.file;
        // MISSING.OBR is never written and DIR.OBR is already a directory, so each keeps the fault
        // under test.
        if (std::string(c.file) != "MISSING.OBR" && std::string(c.file) != "DIR.OBR") writeBytes(file, c.bytes);
        const auto before = entriesIn(directory_);
        const auto run = testing::runTool("obr2png", {file.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind("obr2png: " + file.string() + ": ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // Exactly one line feed means the refusal is a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(entriesIn(directory_), before);
    }
}

TEST_F(Obr2png, SaysWhyThePngCannotBeWrittenAndLeavesNoPart) {
    ASSERT_TRUE(writePictureFile(directory_ / "TEST.OBR", randomPicture(401)).stored);
    const auto run =
        testing::runTool("obr2png", {(directory_ / "TEST.OBR").string(), (directory_ / "none" / "x.png").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(entriesIn(directory_), 1u);
}

TEST_F(Obr2png, NeverWritesOverItsInputNorReplacesWhatIsNoRegularFile) {
    const auto picture = encodePicture(randomPicture(kDesignerPictureRows));
    writeBytes(directory_ / "PIC.OBR", picture);
    // Given PIC.png alone, the default output would be PIC.png itself, and the tool must refuse
    // that too.
    writeBytes(directory_ / "PIC.png", picture);  // a picture under the name its PNG would get
    // A named pipe that nobody has open for reading must be refused rather than waited on.
    ASSERT_EQ(::mkfifo((directory_ / "unread.png").c_str(), 0600), 0);
    const auto input = (directory_ / "PIC.OBR").string();
    const struct {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{input, input}, input + ": is the input itself; name another output"},
        {{(directory_ / "PIC.png").string()},
         (directory_ / "PIC.png").string() + ": is the input itself; name another output"},
        {{input, (directory_ / "unread.png").string()}, (directory_ / "unread.png").string() + ": nobody reads from it"},
        {{input, directory_.string()}, directory_.string() + ": is a directory"},
    };
    for (const auto& c : cases) {
        const auto run = testing::runTool("obr2png", c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "obr2png: " + c.err + "\n");
    }
    EXPECT_EQ(readBytes(directory_ / "PIC.OBR"), picture);
    EXPECT_EQ(readBytes(directory_ / "PIC.png"), picture);
    EXPECT_TRUE(fs::is_fifo(directory_ / "unread.png"));
    // Only PIC.OBR, PIC.png and the pipe may remain: no stray file was created.
    EXPECT_EQ(entriesIn(directory_), 3u);
}

TEST_F(Obr2png, WritesIntoANamedPipeDirectlyAndTakesTheLongestLegalName) {
    writeBytes(directory_ / "PIC.OBR", encodePicture(randomPicture(kDesignerPictureRows)));
    const auto pipe = directory_ / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening the read end first, without blocking, gives the tool a reader when it opens the pipe
    // for writing.
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    std::vector<std::uint8_t> received;
    std::thread drain([&] {
        // Reads until the pipe has been quiet for two seconds.
        std::uint8_t block[4096];
        // The loop ends after 200 polls of 10 ms in a row that bring no data; any data resets the
        // count.
        for (int quiet = 0; quiet < 200; ++quiet) {
            const ssize_t n = ::read(reader, block, sizeof block);
            if (n > 0) {
                received.insert(received.end(), block, block + n);
                quiet = 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    auto run = testing::runTool("obr2png", {(directory_ / "PIC.OBR").string(), pipe.string()});
    drain.join();
    ::close(reader);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_fifo(pipe));
    ASSERT_GT(received.size(), 8u);
    // The second byte of every PNG signature is 'P'.
    EXPECT_EQ(received[1], 'P');

    // 251 characters plus ".png" make a 255-byte name, the longest most Linux file systems allow.
    const auto longest = directory_ / (std::string(251, 'L') + ".png");
    run = testing::runTool("obr2png", {(directory_ / "PIC.OBR").string(), longest.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(testing::readGreyPng(longest).height, kDesignerPictureRows);
}

TEST_F(Obr2png, AnOptionOrAWrongNumberOfFilesIsAUsageError) {
    // No file at all, an option, and three files are each a usage error with status 2 and the same
    // one-line usage.
    for (const auto& arguments : std::vector<std::vector<std::string>>{{}, {"--dpi", "72"}, {"a", "b", "c"}}) {
        const auto run = testing::runTool("obr2png", arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err, "usage: obr2png FILE.OBR [OUT.png] (see obr2png(1))\n");
    }
}

}  // namespace
}  // namespace varnel
