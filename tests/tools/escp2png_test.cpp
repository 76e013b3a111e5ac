// escp2png as a user runs it, and the preview it draws: the paper at one
// resolution both ways with round needle dots.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "tests/support/program_run.h"
#include "tests/tools/tool_run.h"
#include "tools/escp2png/escp_interpreter.h"

namespace varnel::tools {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// One band of `columns` dot columns, all needles firing, at density m.
Bytes solidBand(std::uint8_t m, int columns) {
    // ESC * (27 42) takes the density and then the column count as a low and a high byte, so 640
    // becomes 128 and 2; each 0xFF column byte fires all eight needles.
    Bytes stream{27, 42, m, static_cast<std::uint8_t>(columns % 256), static_cast<std::uint8_t>(columns / 256)};
    stream.insert(stream.end(), static_cast<std::size_t>(columns), 0xFF);
    return stream;
}

// An empty box has left and top far too large and right and bottom at -1, so the first inked pixel
// sets all four edges; with no ink, width() and height() come out negative.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Scans every pixel and widens the box to take in each inked one.
Box inkBox(const InkImage& image) {
    Box box;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!image.at(x, y)) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x), std::max(box.bottom, y)};
        }
    }
    return box;
}

TEST(PrintPreview, WideAndNarrowPrintsHaveTheirWidthsOnPaper) {
    // Worked at 72 dots per inch: 640 columns at density 6 (90 per inch) give 512 pixels, at
    // density 1 (120 per inch) 384, and 400 columns at density 0 (60 per inch) give 480. The band
    // is 8 pixels high and the tolerance is 1.44 pixels.
    for (const int dotsPerInch : {360, 72}) {
        SCOPED_TRACE(dotsPerInch);
        const auto wide = interpretPrinterStream(solidBand(6, 640), PrinterModel::Epson, dotsPerInch);
        const auto narrow = interpretPrinterStream(solidBand(1, 640), PrinterModel::Epson, dotsPerInch);
        const auto large = interpretPrinterStream(solidBand(0, 400), PrinterModel::Epson, dotsPerInch);
        ASSERT_TRUE(wide.ok() && narrow.ok() && large.ok());
        EXPECT_EQ(wide.dotsPerInch, dotsPerInch);
        // 640 dots at 90 and at 120 dots per inch, 400 at 60; a band is 1/9 inch high.
        EXPECT_NEAR(inkBox(wide.image).width(), 640.0 / 90 * dotsPerInch, dotsPerInch / 50.0);
        EXPECT_NEAR(inkBox(narrow.image).width(), 640.0 / 120 * dotsPerInch, dotsPerInch / 50.0);
        EXPECT_NEAR(inkBox(large.image).width(), 400.0 / 60 * dotsPerInch, dotsPerInch / 50.0);
        EXPECT_NEAR(inkBox(wide.image).height(), dotsPerInch / 9.0, dotsPerInch / 50.0);
        // Density changes only the spacing across, so bands of different densities must be the
        // same height.
        EXPECT_EQ(inkBox(wide.image).height(), inkBox(narrow.image).height());
    }
}

TEST(PrintPreview, ADotIsARoundNeedleDot) {
    // A single column at density 0 whose byte 0x10 fires exactly one needle.
    const auto page = interpretPrinterStream(Bytes{27, 42, 0, 1, 0, 0x10});
    ASSERT_TRUE(page.ok()) << page.error;
    const Box box = inkBox(page.image);
    EXPECT_EQ(box.width(), box.height());
    EXPECT_GE(box.width(), 5) << "a dot is as wide as the 1/72 inch between needles";
    // Blank corners together with inked edge midpoints on the top and left show the dot is drawn
    // rounded rather than as a square.
    EXPECT_FALSE(page.image.at(box.left, box.top)) << "no corners";
    EXPECT_FALSE(page.image.at(box.right, box.bottom));
    EXPECT_TRUE(page.image.at((box.left + box.right) / 2, box.top));
    EXPECT_TRUE(page.image.at(box.left, (box.top + box.bottom) / 2));
}

TEST(PrintPreview, RefusesAPageTooLargeToDrawAtTheChosenResolution) {
    // ESC A 72 sets a one-inch line spacing, and 99 line feeds stay under the 100-inch paper
    // limit. The layout is therefore accepted, and only drawing at 720 dots per inch is refused.
    Bytes stream{27, 65, 72};
    stream.insert(stream.end(), 99, 10);
    // 800 columns at density 0 are 13 1/3 inches, which is 9600 pixels across at 720 dots per
    // inch.
    const auto band = solidBand(0, 800);
    stream.insert(stream.end(), band.begin(), band.end());
    const auto page = interpretPrinterStream(stream, PrinterModel::Epson, 720);
    EXPECT_EQ(page.error, "the page would be 9600 by 71362 pixels at 720 dots per inch, too large to draw");
    // A refused page carries no image at all.
    EXPECT_EQ(page.image.width, 0);
}

// The reference stream and its expected PNG are kept in the source tree, not in the build
// directory.
fs::path referenceDirectory() { return testing::sourceDir() / "tests/tools/references"; }

TEST(PrintPreview, DrawsTheDensitiesStreamAsItsReference) {
    const auto actual = referenceDirectory() / "densities.actual.png";
    // A leftover file from an earlier run is removed first, so that only this run's output is
    // compared.
    fs::remove(actual);
    const auto run = testing::runTool("escp2png", {(referenceDirectory() / "densities.prn").string(), actual.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto drawn = testing::readGreyPng(actual);
    const auto reference = testing::readGreyPng(referenceDirectory() / "densities.png");
    EXPECT_NEAR(drawn.dotsPerInchAcross, 360, 0.05);
    EXPECT_NEAR(drawn.dotsPerInchDown, 360, 0.05);
    // Size and ink must match exactly; on a mismatch the drawn file is kept for inspection, and on
    // a match it is deleted.
    const bool same = drawn.width == reference.width && drawn.height == reference.height && drawn.ink == reference.ink;
    EXPECT_TRUE(same) << "the preview differs from its reference; see " << actual << " (made by make_references.sh)";
    if (same) fs::remove(actual);
}

class Escp2pngRun : public ::testing::Test {
protected:
    // Each test gets its own fresh directory, which is removed afterwards with everything the tool
    // wrote into it.
    void SetUp() override { directory_ = testing::freshDirectory("escp2png"); }
    void TearDown() override { fs::remove_all(directory_); }
    // Writes the bytes in binary under `name` in the test directory and returns the path.
    fs::path file(const std::string& name, const Bytes& bytes) const {
        std::ofstream(directory_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return directory_ / name;
    }
    fs::path directory_;
};

TEST_F(Escp2pngRun, WritesThePageAt360DotsPerInchOrTheChosenResolution) {
    // ESC A 8, then a carriage return and line feed, moves down 8/72 inch, which is 40 pixels at
    // 360. Next comes one band at density 6 of two columns: the top needle fires in the first and
    // the bottom needle in the second. The page is therefore 80 pixels high.
    const auto stream = file("good.prn", {27, 65, 8, 13, 10, 27, 42, 6, 2, 0, 0x80, 0x01});
    auto run = testing::runTool("escp2png", {stream.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    // Without an output name the PNG goes beside the stream, with the same stem.
    auto png = testing::readGreyPng(directory_ / "good.png");
    EXPECT_NEAR(png.height, 80, 1);  // two bands of 1/9 inch
    EXPECT_NEAR(png.dotsPerInchAcross, 360, 0.05);
    // (3, 42) falls inside the first column's top-needle dot, just below the 40-pixel feed.
    EXPECT_TRUE(png.at(3, 42));
    run = testing::runTool("escp2png", {"--dpi", "72", stream.string(), (directory_ / "small.png").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    png = testing::readGreyPng(directory_ / "small.png");
    // At 72 dots per inch the two ninths of an inch come to 16 pixels.
    EXPECT_NEAR(png.height, 16, 1);
    EXPECT_NEAR(png.dotsPerInchDown, 72, 0.05);
}

// picprint sends ESC A 8 ESC 2 to an IBM printer and ESC A 8 alone to an
// EPSON one; without --ibm or --epson the stream is read as it suggests,
// and the choice is said.
TEST_F(Escp2pngRun, ReadsAStreamAsItsPrinterAndSaysWhich) {
    // Two one-column bands at density 0 with all needles firing, separated by a carriage return
    // and line feed.
    const Bytes band{27, 42, 0, 1, 0, 0xff, 13, 10, 27, 42, 0, 1, 0, 0xff};
    Bytes ibm{27, 65, 8, 27, 50};
    Bytes epson{27, 65, 8};
    ibm.insert(ibm.end(), band.begin(), band.end());
    epson.insert(epson.end(), band.begin(), band.end());
    // Without an option the tool chooses the printer from the stream and explains the choice on
    // standard error; an explicit --epson makes it silent.
    const struct {
        fs::path stream;
        std::vector<std::string> options;
        std::string err;
    } cases[] = {
        {file("ibm.prn", ibm), {}, ": read as an IBM stream (ESC A n then ESC 2); give --epson to read it otherwise\n"},
        {file("epson.prn", epson), {}, ": read as an EPSON stream; give --ibm to read it otherwise\n"},
        {directory_ / "epson.prn", {"--epson"}, ""},
    };
    for (const auto& c : cases) {
        auto arguments = c.options;
        arguments.push_back(c.stream.string());
        const auto run = testing::runTool("escp2png", arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, c.err.empty() ? "" : "escp2png: " + c.stream.string() + c.err);
        // Both read the line feed as 8/72 inch: the second band starts 8/72 inch down.
        EXPECT_TRUE(testing::readGreyPng(fs::path(c.stream).replace_extension(".png")).at(2, 40 + 2)) << c.stream;
    }
}

TEST(Escp2pngHelp, PrintsTheUsageAndEndsWithZero) {
    // The help check covers obr2png as well as escp2png.
    for (const char* tool : {"escp2png", "obr2png"}) {
        const auto run = testing::runTool(tool, {"--help"});
        EXPECT_EQ(run.status, 0) << tool;
        EXPECT_TRUE(run.out.starts_with("usage: " + std::string(tool) + " ")) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST_F(Escp2pngRun, RefusesBadInputInOneLineAndWritesNothing) {
    // A named pipe given as input must be refused as not a regular file rather than read.
    ASSERT_EQ(::mkfifo((directory_ / "pipe.prn").c_str(), 0600), 0);
    Bytes lineFeeds{27, 65, 255};
    lineFeeds.insert(lineFeeds.end(), 300000, 10);
    // One byte over the stream limit, all carriage returns.
    const auto big = file("big.prn", Bytes(kLargestStreamBytes + 1, 13));
    const auto flood = file("flood.prn", lineFeeds);
    const auto unknown = file("unknown.prn", {27, '@'});
    const auto empty = file("empty.prn", {});
    // One column at density 0 firing only the bottom needle; it also serves as the file whose
    // timestamp must never change.
    const auto good = file("good.prn", {27, 42, 0, 1, 0, 1});
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string err;
    } cases[] = {
        {{directory_.string()}, 1, directory_.string() + ": not a regular file"},
        {{"/dev/zero", (directory_ / "zero.png").string()}, 1, "/dev/zero: not a regular file"},
        {{(directory_ / "pipe.prn").string()}, 1, (directory_ / "pipe.prn").string() + ": not a regular file"},
        {{big.string()}, 1, big.string() + ": more than 2 MB, far more than any print of picprint's"},
        {{flood.string()}, 1, flood.string() + ": offset 31: the paper would be longer than 100 inches"},
        {{unknown.string()}, 1, unknown.string() + ": offset 0: ESC 64 is not a command this reader knows"},
        {{empty.string()}, 1, empty.string() + ": nothing is printed"},
        {{good.string(), good.string()}, 1, good.string() + ": is the input itself; name another output"},
        {{"--color", good.string()}, 2,
         "unknown option --color; usage: escp2png [--ibm | --epson] [--dpi N] STREAM [OUT.png] (see escp2png(1))"},
        {{"--dpi", "1000", good.string()}, 2,
         "--dpi takes a whole number from 36 to 720; usage: escp2png [--ibm | --epson] [--dpi N] STREAM [OUT.png] "
         "(see escp2png(1))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Comparing the timestamp of good.prn around each run shows that a refused run, including
        // the one naming good.prn as output, never writes into it.
        const auto before = fs::last_write_time(good);
        const auto run = testing::runTool("escp2png", c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, "escp2png: " + c.err + "\n");
        EXPECT_EQ(fs::last_write_time(good), before);
    }
    // After all the refusals not a single PNG may exist in the directory.
    for (const auto& entry : fs::directory_iterator(directory_))
        EXPECT_NE(entry.path().extension(), ".png") << entry.path();
}

}  // namespace
}  // namespace varnel::tools
