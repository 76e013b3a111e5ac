/*
 * Tests the picture format and its files. Rows of 640 pixels are encoded as 81-byte records, each
 * led by the count byte 80, with ink held as a cleared bit in an otherwise 0xFF byte. Rows are
 * read from a graphics adapter's screen, and files are decoded with their record limits and
 * reported problems. Files are stored so that a failed store keeps the old file and leaves no
 * temporary. The helpers make seeded random pictures, read and write raw bytes, and run work in a
 * child process so that resource limits and user identities changed there never reach the test
 * process.
 */
#include "shared/picture_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "platform/graphics_adapter.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// A fixed seed makes each picture repeatable. Each byte takes the low 8 bits of a 32-bit draw.
std::vector<PictureRow> randomPicture(int rows, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<PictureRow> picture(static_cast<std::size_t>(rows));
    for (auto& row : picture) {
        for (auto& byte : row.pixels) byte = static_cast<std::uint8_t>(random());
    }
    return picture;
}

// A missing file gives an empty vector, because the failed stream yields no bytes.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

// Runs `work` in a child process so that limits and identities stay there.
int exitCodeOfChild(const std::function<int()>& work) {
    // The child leaves through _exit, so the test framework's exit handlers do not run twice. A
    // child ended by a signal, such as SIGXFSZ if it were not ignored, gives -1.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(work());
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// 401 records of 81 bytes make 32481 bytes. Every 81st byte, starting at 0, is a count byte.
TEST(PictureFormat, ADesignerPictureIs401RecordsOf81BytesEachStartingWith80) {
    const auto bytes = encodePicture(randomPicture(kDesignerPictureRows, 1));
    ASSERT_EQ(bytes.size(), 401u * 81u);
    for (std::size_t at = 0; at < bytes.size(); at += 81) ASSERT_EQ(bytes[at], 80) << "record at " << at;
}

// Worked example: for x = 321, 321 / 8 = 40, plus 1 for the count byte gives offset 41, and bit 7
// - 321 % 8 = 6 gives mask 0x40.
TEST(PictureFormat, PixelXLiesInBitSevenMinusXMod8OfByteXDiv8PlusOne) {
    struct Case {
        int x;
        std::size_t offset;
        std::uint8_t mask;
    };
    for (const Case c : {Case{0, 1, 0x80}, Case{7, 1, 0x01}, Case{8, 2, 0x80}, Case{321, 41, 0x40},
                         Case{639, 80, 0x01}}) {
        SCOPED_TRACE(c.x);
        PictureRow row;
        row.setInk(c.x, true);
        // One row encodes to a single record, so bytes 1 to 80 are exactly that row's pixels.
        const auto record = encodePicture(std::span(&row, 1));
        for (std::size_t k = 1; k <= 80; ++k) {
            // Ink clears its bit, so the inked byte is 0xFF without the mask and every other byte
            // stays 0xFF.
            EXPECT_EQ(record[k], k == c.offset ? static_cast<std::uint8_t>(0xFF & ~c.mask) : 0xFF) << "byte " << k;
        }
        EXPECT_TRUE(row.isInk(c.x));
    }
}

// The colours used are all non-zero, including 15, and each must read as ink. Only colour 0 counts
// as background.
TEST(PictureFormat, ScreenRowBitIsOneExactlyWherePixelHasColourZero) {
    platform::GraphicsAdapter graphics(platform::AdapterKind::Vga);
    graphics.initGraph(platform::kVgaDriver, 2);
    const std::pair<int, int> inked[] = {{0, 14}, {7, 1}, {300, 4}, {639, 15}};
    for (const auto& [x, colour] : inked) {
        graphics.setColor(colour);
        // A line from a point to itself sets a single pixel.
        graphics.line(x, 5, x, 5);
    }
    // Row 4 was never drawn on, so it must equal an all-blank row.
    EXPECT_EQ(readScreenRow(graphics, 4).pixels, PictureRow::blankPixels());
    const auto row = readScreenRow(graphics, 5);
    EXPECT_EQ(row.count, 80);
    for (int x = 0; x < kPictureWidthPixels; ++x) {
        const bool expected = x == 0 || x == 7 || x == 300 || x == 639;
        ASSERT_EQ(row.isInk(x), expected) << "x " << x;
    }
}

// The EGA screen has rows 0 to 349. Writing to rows 350 and 400 must not make them read as ink.
TEST(PictureFormat, RowsBelowThe350RowScreenAreStoredAsBackground) {
    platform::GraphicsAdapter graphics(platform::AdapterKind::Ega);
    graphics.initGraph(platform::kEgaDriver, 1);
    ASSERT_EQ(graphics.height(), 350);
    // 0xFF on every plane gives colour 15 in all eight pixels of each byte.
    std::array<std::uint8_t, 80> colour15;
    colour15.fill(0xFF);
    for (const int row : {349, 350, 400}) graphics.writeRowAllPlanes(row, colour15);
    EXPECT_TRUE(readScreenRow(graphics, 349).isInk(0));
    // Rows past the screen must equal a default row, not just look blank.
    EXPECT_EQ(readScreenRow(graphics, 350), PictureRow{});
    EXPECT_EQ(readScreenRow(graphics, 400), PictureRow{});
}

// lastRow gives the zero-based index of the last row, so 401 rows give 400.
TEST(PictureFormat, WriterAndReaderAgreeOnEveryRow) {
    const auto directory = testing::freshDirectory("picture-round-trip");
    const auto picture = randomPicture(kDesignerPictureRows, 7);
    ASSERT_TRUE(writePictureFile(directory / "TEST.OBR", picture).stored);
    const auto load = readPictureFile(directory / "TEST.OBR");
    ASSERT_TRUE(load.ok()) << load.reason;
    EXPECT_EQ(load.rows, picture);
    EXPECT_EQ(load.lastRow(), 400);
    fs::remove_all(directory);
}

struct DecodeCase {
    const char* what;
    std::size_t records;
    std::size_t trailingBytes;
    std::size_t badCountAtRecord;  // records for none
    // Expected problem, or None.
    PictureProblem problem;
    // A file with any problem is refused whole, so no rows are read.
    std::size_t rowsRead;
};

class PictureDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PictureDecoding, TakesOnlyWholeRecordsAndRefusesWhatIsNotAPicture) {
    const auto& c = GetParam();
    auto bytes = encodePicture(randomPicture(static_cast<int>(c.records), 3));
    // A count byte sits at each multiple of 81. Changing one to 79 makes that record invalid.
    if (c.badCountAtRecord < c.records) bytes[c.badCountAtRecord * 81] = 79;
    // The padding uses byte 80, so a trailing part looks like the start of a record and still must
    // be ignored.
    bytes.resize(bytes.size() + c.trailingBytes, 80);
    const auto load = decodePicture(bytes);
    EXPECT_EQ(load.problem, c.problem);
    EXPECT_EQ(load.rows.size(), c.rowsRead);
    // A reason is given exactly when there is a problem.
    EXPECT_EQ(load.reason.empty(), c.problem == PictureProblem::None);
    EXPECT_EQ(load.reason.find('\n'), std::string::npos);
}

// 481 records are accepted and 482 are refused, so 481 is the limit. A bad count in the last
// record still refuses the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureDecoding,
    ::testing::Values(DecodeCase{"empty", 0, 0, 0, PictureProblem::NoCompleteRecord, 0},
                      DecodeCase{"part of a record", 0, 80, 0, PictureProblem::NoCompleteRecord, 0},
                      DecodeCase{"one row", 1, 0, 1, PictureProblem::None, 1},
                      DecodeCase{"trailing part ignored", 401, 80, 401, PictureProblem::None, 401},
                      DecodeCase{"full row store", 481, 80, 481, PictureProblem::None, 481},
                      DecodeCase{"one row too many", 482, 0, 482, PictureProblem::TooManyRecords, 0},
                      DecodeCase{"bad first count", 401, 0, 0, PictureProblem::BadCountByte, 0},
                      DecodeCase{"bad last count", 401, 0, 400, PictureProblem::BadCountByte, 0}),
    [](const auto& info) {
        // Case names come from the descriptions with spaces turned into underscores, e.g.
        // "one_row_too_many".
        std::string name = info.param.what;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(PictureReading, RefusesWhatCannotBeAPictureWithoutReadingItAll) {
    const auto directory = testing::freshDirectory("picture-reading");
    {
        std::ofstream huge(directory / "HUGE.OBR", std::ios::binary);
    }
    // A 4 GiB length is far more than 481 records of 81 bytes, so the size alone must refuse it.
    fs::resize_file(directory / "HUGE.OBR", std::uintmax_t{1} << 32);
    fs::create_directory(directory / "DIR.OBR");
    // No process writes to this FIFO, so an ordinary blocking open for reading would hang here.
    ASSERT_EQ(::mkfifo((directory / "PIPE.OBR").c_str(), 0600), 0);

    const std::pair<const char*, PictureProblem> cases[] = {
        {"HUGE.OBR", PictureProblem::TooManyRecords},
        {"DIR.OBR", PictureProblem::NotARegularFile},
        {"PIPE.OBR", PictureProblem::NotARegularFile},
        {"MISSING.OBR", PictureProblem::CannotOpen},
    };
    for (const auto& [name, problem] : cases) {
        SCOPED_TRACE(name);
        const auto load = readPictureFile(directory / name);
        EXPECT_EQ(load.problem, problem);
        EXPECT_TRUE(load.rows.empty());
        EXPECT_FALSE(load.reason.empty());
    }
    fs::remove_all(directory);
}

// Only TEST.OBR may remain, so no temporary file is left after a successful store.
TEST(SafeStore, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
    const auto directory = testing::freshDirectory("safe-store");
    writeBytes(directory / "TEST.OBR", {1, 2, 3});
    const std::vector<std::uint8_t> bytes{9, 8, 7, 6};
    const auto outcome = storeFileSafely(directory / "TEST.OBR", bytes);
    EXPECT_TRUE(outcome.stored) << outcome.reason;
    EXPECT_EQ(fileBytes(directory / "TEST.OBR"), bytes);
    EXPECT_EQ(namesIn(directory), std::vector<std::string>{"TEST.OBR"});
    fs::remove_all(directory);
}

TEST(SafeStore, AFailedStoreKeepsTheOldFileRemovesTheTemporaryAndSaysWhy) {
    const auto directory = testing::freshDirectory("safe-store-failure");
    const std::vector<std::uint8_t> old{1, 2, 3};
    const auto picture = randomPicture(kDesignerPictureRows, 5);
    writeBytes(directory / "TEST.OBR", old);
    fs::create_directory(directory / "BUSY.OBR");
    writeBytes(directory / "BUSY.OBR" / "inside", old);

    const auto storeGivesReason = [&](const char* name) {
        const auto outcome = writePictureFile(directory / name, picture);
        return !outcome.stored && !outcome.reason.empty() && outcome.reason.find('\n') == std::string::npos;
    };
    // A full disk: the file size limit makes the writes fail part way.
    EXPECT_EQ(exitCodeOfChild([&] {
                  // With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails instead of killing the
                  // child. The 4096-byte limit is far below the 32481 bytes of a picture.
                  std::signal(SIGXFSZ, SIG_IGN);
                  const rlimit limit{4096, 4096};
                  ::setrlimit(RLIMIT_FSIZE, &limit);
                  return storeGivesReason("TEST.OBR") ? 0 : 1;
              }),
              0);
    // No write permission in the directory, also when the tests run as root.
    fs::permissions(directory, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    EXPECT_EQ(exitCodeOfChild([&] {
                  // Root bypasses directory permissions, so root first drops to another user. The
                  // group is changed first, because after setuid the process may no longer change
                  // it. Exit code 2 means the change failed.
                  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
                  return storeGivesReason("TEST.OBR") ? 0 : 1;
              }),
              0);
    // Write access is restored so that the later store and remove_all can work.
    fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add);
    // A name the system will not take for a file.
    EXPECT_TRUE(storeGivesReason("BUSY.OBR"));

    // TEST.OBR must survive both failed stores with its old bytes.
    EXPECT_EQ(fileBytes(directory / "TEST.OBR"), old);
    // No temporary file remains, and BUSY.OBR is still the directory.
    EXPECT_EQ(namesIn(directory), (std::vector<std::string>{"BUSY.OBR", "TEST.OBR"}));
    fs::remove_all(directory);
}

TEST(SafeStore, LeavesWhatItMayNotReplaceAndTakesEveryLegalName) {
    const auto directory = testing::freshDirectory("safe-store-refusal");
    // Opens the directory to every user, so a non-root child may create files in it while the file
    // stays read-only.
    fs::permissions(directory, fs::perms::all);
    const std::vector<std::uint8_t> old{1, 2, 3}, bytes{9, 8, 7, 6};
    writeBytes(directory / "RO.OBR", old);
    fs::permissions(directory / "RO.OBR", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_EQ(::mkfifo((directory / "PIPE.OBR").c_str(), 0666), 0);

    // A write-protected file, by a user other than root, in a directory that
    // user may write to.
    EXPECT_EQ(exitCodeOfChild([&] {
                  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
                  const auto outcome = storeFileSafely(directory / "RO.OBR", bytes);
                  // The exact reason is checked, not just a fragment.
                  return !outcome.stored && outcome.reason == "cannot replace the file: Permission denied" ? 0 : 1;
              }),
              0);
    EXPECT_EQ(fileBytes(directory / "RO.OBR"), old);

    // Run by the test's own user: a FIFO is never replaced, and it must still be a FIFO
    // afterwards.
    const auto pipe = storeFileSafely(directory / "PIPE.OBR", bytes);
    EXPECT_FALSE(pipe.stored);
    EXPECT_EQ(pipe.reason, "cannot replace it: not a regular file");
    EXPECT_TRUE(fs::is_fifo(directory / "PIPE.OBR"));

    // The longest component name must also be stored, with nothing else left next to it.
    const std::string longest(255, 'L');
    const auto outcome = storeFileSafely(directory / longest, bytes);
    EXPECT_TRUE(outcome.stored) << outcome.reason;
    EXPECT_EQ(fileBytes(directory / longest), bytes);
    EXPECT_EQ(namesIn(directory), (std::vector<std::string>{longest, "PIPE.OBR", "RO.OBR"}));
    fs::remove_all(directory);
}

}  // namespace
}  // namespace varnel
