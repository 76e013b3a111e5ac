// picprint run from keystroke scripts over a directory of pictures.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <iterator>
#include <vector>

#include "shared/picture_file.h"
#include "tests/support/program_run.h"
#include "tests/tools/tool_run.h"

namespace varnel {
namespace {

using testing::freshDirectory;
using testing::readJson;
using testing::runProgram;
using namespace std::string_literals;

// Reads the whole file as bytes; a file that is absent or unreadable gives an empty vector, which
// the tests take to mean nothing was printed.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Narrows each int to a byte, so the expected streams can be written as short decimal lists.
std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

// Each test gets its own work directory for pictures and the printer file, and a separate record
// directory for screen snapshots; both are deleted afterwards so no output carries into the next
// test.
class PicprintRun : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = freshDirectory("picprint");
        record_ = freshDirectory("picprint-record");
    }
    void TearDown() override {
        std::filesystem::remove_all(work_);
        std::filesystem::remove_all(record_);
    }
    // A designer-sized picture with a diagonal line.
    void addPicture(const std::string& name) {
        // Row y gets ink at column y, so the line runs down from the top-left corner.
        std::vector<PictureRow> rows(kDesignerPictureRows);
        for (int y = 0; y < kDesignerPictureRows; ++y) rows[y].setInk(y, true);
        // An ASSERT inside a helper returns only from the helper, so the calling test carries on
        // even if the picture was not stored.
        ASSERT_TRUE(writePictureFile(work_ / name, rows).stored);
    }
    // Every run points VARNEL_RECORD at the record directory and starts in the work directory, so
    // pictures and relative printer paths resolve there; the map is a by-value parameter, so the
    // caller's own map is left unchanged.
    testing::ProgramRun run(const std::string& keys, std::map<std::string, std::string> environment = {}) {
        environment["VARNEL_RECORD"] = record_.string();
        return runProgram("picprint", keys, environment, work_);
    }
    // The file the program prints to when VARNEL_PRINTER is not set; empty when it was never
    // created.
    std::vector<std::uint8_t> printed() { return fileBytes(work_ / "LPT1.PRN"); }
    // Every text drawn on any recorded graphics screen.
    std::string graphicsTexts() {
        std::string texts;
        // Only JSON snapshots are read, and the texts of each graphics-mode one are appended as a
        // JSON dump, so a find on the result matches text from any recorded graphics screen.
        for (const auto& entry : std::filesystem::directory_iterator(record_)) {
            if (entry.path().extension() != ".json") continue;
            const auto snapshot = readJson(entry.path());
            if (snapshot["mode"] == "graphics") texts += snapshot["texts"].dump();
        }
        return texts;
    }

    std::filesystem::path work_, record_;
};

TEST_F(PicprintRun, EachPrinterKindAndSizeSendsItsBandHeader) {
    struct Case {
        std::string keys;
        std::vector<std::uint8_t> header;
    };
    // Each case prints the same picture with a different key script and checks the exact leading
    // bytes of the stream; the last four bytes are the same in every case.
    const Case cases[] = {
        {"ePIC\ryHWQ", bytes({27, 65, 8, 13, 10, 27, 42, 6, 128, 2})},
        {"iPIC\ryHNQ", bytes({27, 65, 8, 27, 50, 13, 10, 27, 42, 1, 128, 2})},
        {"ePIC\ryVLQ", bytes({27, 65, 8, 13, 10, 27, 42, 0, 144, 1})},
        {"iPIC\ryVMQ", bytes({27, 65, 8, 27, 50, 13, 10, 27, 42, 6, 144, 1})},
        {"ePIC\ryVS\x1b", bytes({27, 65, 8, 13, 10, 27, 42, 1, 144, 1})},
    };
    for (const auto& c : cases) {
        // Prints are appended to the printer file, so it is removed before each case to make the
        // stream begin with this case's header.
        std::filesystem::remove(work_ / "LPT1.PRN");
        addPicture("PIC.OBR");
        const auto result = run(c.keys);
        EXPECT_EQ(result.status, 0) << c.keys << result.err;
        const auto stream = printed();
        ASSERT_GE(stream.size(), c.header.size()) << c.keys;
        // Compares only the first header.size() bytes; the size check above keeps this iterator
        // arithmetic inside the stream.
        EXPECT_EQ(std::vector<std::uint8_t>(stream.begin(), stream.begin() + c.header.size()), c.header) << c.keys;
        EXPECT_EQ(std::vector<std::uint8_t>(stream.end() - 4, stream.end()), bytes({27, 50, 13, 10})) << c.keys;
    }
}

TEST_F(PicprintRun, DontPrintAndOtherPictureSendNothing) {
    addPicture("PIC.OBR");
    addPicture("TWO.OBR");
    // One run passes over a picture without printing, opens another and quits; the printer file
    // must stay absent and the break prompt must never be drawn.
    const auto result = run("eRED\rNPIC\ryDOTWO\ryDQ");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(printed().empty());
    EXPECT_NE(graphicsTexts().find("Other picture / Quit"), std::string::npos);
    EXPECT_EQ(graphicsTexts().find("[ <ESC>  --> break ]"), std::string::npos);
}

TEST_F(PicprintRun, EscDuringThePrintStopsItWithTheClosingBytes) {
    addPicture("PIC.OBR");
    // The s suffix builds a std::string that keeps the embedded NUL; a plain literal would end the
    // script at that byte.
    const auto result = run("ePIC\ryHW\0\xff\x1bQ"s);
    EXPECT_EQ(result.status, 0) << result.err;
    // Length traced: 3 spacing bytes, CR LF, the 5-byte band command, one data byte, then the 4
    // closing bytes, 15 bytes in all.
    const auto stream = printed();
    // Stopped after the first data byte of the first band.
    EXPECT_EQ(stream.size(), 3u + 2u + 5u + 1u + 4u);
    EXPECT_EQ(std::vector<std::uint8_t>(stream.end() - 4, stream.end()), bytes({27, 50, 13, 10}));
    EXPECT_NE(graphicsTexts().find("[ <ESC>  --> break ]"), std::string::npos);
}

TEST_F(PicprintRun, PrintsAreAppendedToThePrinterFile) {
    addPicture("PIC.OBR");
    // Two prints in one run against one print after removing the file: a ratio of exactly two
    // shows the second print is appended rather than overwriting.
    ASSERT_EQ(run("ePIC\ryHWOPIC\ryHWQ").status, 0);
    const auto twice = printed().size();
    std::filesystem::remove(work_ / "LPT1.PRN");
    ASSERT_EQ(run("ePIC\ryHWQ").status, 0);
    EXPECT_EQ(twice, 2 * printed().size());
}

TEST_F(PicprintRun, AKeyDuringLoadingStopsItAndAnswersTheLastMenu) {
    addPicture("PIC.OBR");
    // With the NUL-marked bytes given while the picture loads, nothing is printed and no recorded
    // graphics screen contains Horizontal.
    const auto result = run("ePIC\ry\0\xffQ"s);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(graphicsTexts().find("Horizontal"), std::string::npos);
}

TEST_F(PicprintRun, UnmarkedKeysNeverCutALoadOrAPrintShort) {
    addPicture("PIC.OBR");
    // Worked size: each band is 3 + 2 + 3 + 2 + 640 = 650 bytes, 50 bands make 32500, and the 4
    // closing bytes give 32504.
    const auto result = run("ePIC\ryHWQ");
    EXPECT_EQ(result.status, 0);
    // 50 bands, each the spacing, CR LF, ESC * m n1 n2 and 640 data bytes; then the closing bytes.
    EXPECT_EQ(printed().size(), 50u * (3 + 2 + 3 + 2 + 640) + 4u);
}

TEST_F(PicprintRun, WithoutPicturesTheProgramEndsWithItsMessage) {
    // With no picture in the work directory the run still ends with status 0, printing its message
    // followed by a rule of 80 equals signs.
    const auto result = run("e");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("   There is no file *.OBR on the disk.\n" + std::string(80, '=')), std::string::npos)
        << result.out;
}

TEST_F(PicprintRun, APictureThatCannotBeOpenedEndsTheProgram) {
    addPicture("PIC.OBR");
    // Asking for a picture that is not on disk ends the run with status 0 and a message naming the
    // file with .OBR added.
    const auto result = run("eNOPE\ry");
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find(" Obrázek NOPE.OBR na disku není."), std::string::npos) << result.out;
}

TEST_F(PicprintRun, ADamagedFileIsReportedAndTheLoopGoesOn) {
    addPicture("PIC.OBR");
    // 200 identical bytes that do not form a picture; the run must report the file on a graphics
    // screen and then still accept another picture and quit.
    std::ofstream(work_ / "BAD.OBR", std::ios::binary) << std::string(200, '\x33');
    const auto result = run("eBAD\ryOPIC\ryDQ");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(graphicsTexts().find("* BAD.OBR is not a picture: "), std::string::npos);
}

TEST_F(PicprintRun, APrinterThatCannotBeOpenedIsReportedOnTheBottomLinesWithinTheScreen) {
    addPicture("PIC.OBR");
    // The printer path lies under a directory that does not exist, and its long name forces the
    // notice onto two rows, each checked below to fit 80 columns.
    const auto printer = work_ / ("no-such-directory-of-printers-" + std::string(40, 'x')) / "printer";
    const auto result = run("ePIC\ryHWQ", {{"VARNEL_PRINTER", printer.string()}});
    EXPECT_EQ(result.status, 0) << result.err;
    // The screen before the last menu's key.
    std::filesystem::path lastGraphics;
    // The greatest snapshot path is taken as the latest screen, which requires snapshot names to
    // sort in recording order.
    for (const auto& entry : std::filesystem::directory_iterator(record_)) {
        if (entry.path().extension() == ".json" && readJson(entry.path())["mode"] == "graphics")
            lastGraphics = std::max(lastGraphics, entry.path());
    }
    const auto last = readJson(lastGraphics)["texts"];
    ASSERT_EQ(last.size(), 3u) << last.dump();  // two rows of the notice and the last menu
    // rfind from position 0 can only match at the start, so this is a prefix check.
    EXPECT_EQ(last[0]["text"].get<std::string>().rfind("* the picture could not be printed: the printer", 0), 0u);
    const std::string reason = "/printer cannot be opened: No such file or directory *";
    const auto second = last[1]["text"].get<std::string>();
    // Suffix check; the min keeps the substr start inside the string when the row is shorter than
    // the expected reason.
    EXPECT_EQ(second.substr(second.size() - std::min(second.size(), reason.size())), reason) << second;
    for (const auto& text : last) EXPECT_LE(text["text"].get<std::string>().size(), 80u) << text.dump();
}

TEST_F(PicprintRun, ACommandCanTakeThePrinterBytes) {
    addPicture("PIC.OBR");
    // A value starting with a bar is run as a shell command in the work directory and takes the
    // printer bytes on its input; the file must hold the same 32504 bytes as a direct print.
    const auto result = run("ePIC\ryHWQ", {{"VARNEL_PRINTER", "|cat > piped.prn"}});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(fileBytes(work_ / "piped.prn").size(), 50u * (3 + 2 + 3 + 2 + 640) + 4u);
}

TEST_F(PicprintRun, APrinterCommandRunsOnlyForAPrintAndItsFailureIsShown) {
    addPicture("PIC.OBR");
    struct Case {
        std::string keys, command, notice;
    };
    // The first two cases never print: touch must not run and sleep must not hold the run past the
    // 10-second bound. The others fail after reading all or part of the stream, by exit status or
    // by killing their own shell, and each must show its notice.
    const Case cases[] = {
        {"ePIC\ryDQ", "|touch started", ""},
        {"ePIC\ryDQ", "|sleep 30", ""},
        {"ePIC\ryHWQ", "|cat > /dev/null; exit 1", "the printer command ended with status 1"},
        {"ePIC\ryVLQ", "|head -c 8192 > /dev/null; exit 1", "the printer command ended with status 1"},
        {"ePIC\ryHNQ", "|kill -9 $$", "the printer command was ended by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // Clears the previous case's screens so graphicsTexts sees only this run.
        std::filesystem::remove_all(record_);
        const auto start = std::chrono::steady_clock::now();
        const auto result = run(c.keys, {{"VARNEL_PRINTER", c.command}});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        EXPECT_EQ(result.status, 0) << result.err;
        // Checked in every case; only the touch case could create the file, so this shows the
        // command is not started for a run that does not print.
        EXPECT_FALSE(std::filesystem::exists(work_ / "started"));
        const auto texts = graphicsTexts();
        if (c.notice.empty()) {
            EXPECT_EQ(texts.find("could not be printed"), std::string::npos) << texts;
        } else {
            EXPECT_NE(texts.find("* the picture could not be printed:"), std::string::npos) << texts;
            EXPECT_NE(texts.find(c.notice), std::string::npos) << texts;
        }
    }
}

TEST_F(PicprintRun, EscBreaksOffAPrintToAPrinterThatTakesNoBytes) {
    // The printer's reader holds the pipe open and, as a watchdog for a
    // program that hangs, starts reading only after 20 s.
    const auto fifo = work_ / "printer";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader is opened first and non-blocking, because a non-blocking open for writing fails
    // on a FIFO that has no reader.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);
    // Writes until the non-blocking write fails, leaving the pipe full so any write by the program
    // blocks.
    while (::write(writer, std::string(4096, 'x').data(), 4096) > 0) {
    }
    ::close(writer);
    std::atomic<bool> done = false;
    // Waits up to 400 × 50 ms = 20 s, ending early once the run returns, then drains the pipe so a
    // program still blocked can finish.
    std::thread watchdog([&] {
        for (int i = 0; i < 400 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        char drain[4096];
        while (!done) {
            // A read that returns nothing or fails just pauses 5 ms, until done is set.
            if (::read(reader, drain, sizeof drain) <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    addPicture("PIC.OBR");
    const auto start = std::chrono::steady_clock::now();
    const auto result = run("ePIC\ryHW\0\xff\x1bQ"s, {{"VARNEL_PRINTER", fifo.string()}});
    const auto took = std::chrono::steady_clock::now() - start;
    // Set only after the run returns, so the watchdog stops draining and the join can finish.
    done = true;
    watchdog.join();
    ::close(reader);
    EXPECT_EQ(result.status, 0) << result.err;
    // The run must end well before the 20-second drain starts, which shows Esc broke off a print
    // stuck on a full pipe.
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_NE(graphicsTexts().find("broken-off"), std::string::npos);
}

class PicprintRefusedAdapter : public ::testing::TestWithParam<const char*> {};

TEST_P(PicprintRefusedAdapter, EndsAtStartWithImproperGraphicCardAsDesignerDoes) {
    // Runs with an empty key script; the exact output, status 0 and an empty error stream are all
    // checked.
    const auto result = runProgram("picprint", "", {{"VARNEL_ADAPTER", GetParam()}});
    EXPECT_EQ(result.status, 0) << result.err;
    // 9 newlines, the message indented by 17 spaces, then 16 newlines.
    EXPECT_EQ(result.out, std::string(9, '\n') + std::string(17, ' ') + "Improper graphic card." + std::string(16, '\n'));
    EXPECT_EQ(result.err, "");
}

// EGA64 in capitals also exercises case-insensitive adapter names.
INSTANTIATE_TEST_SUITE_P(CgaHerculesEga64, PicprintRefusedAdapter, ::testing::Values("cga", "hercules", "EGA64"));

TEST(PicprintSettings, UnknownValuesAreUsageErrorsAndKnownOnesAreTakenInAnyCase) {
    // Unknown values end with status 2 and a one-line message listing the valid choices; known
    // values in any letter case run normally.
    const struct {
        std::map<std::string, std::string> environment;
        int status;
        const char* err;
    } cases[] = {
        {{{"VARNEL_ADAPTER", "svga"}}, 2,
         "picprint: VARNEL_ADAPTER: unknown adapter \"svga\" (vga, ega, egamono, cga, hercules or ega64)\n"},
        {{{"VARNEL_UI", "curses"}}, 2,
         "picprint: unknown front-end \"curses\" in VARNEL_UI (terminal, window or script)\n"},
        {{{"VARNEL_ADAPTER", "VGA"}, {"VARNEL_UI", "Script"}}, 0, ""},
    };
    // An empty directory with the key e, so valid settings end through the no-pictures path with
    // status 0.
    const auto empty = freshDirectory("picprint-settings");
    for (const auto& c : cases) {
        const auto result = runProgram("picprint", "e", c.environment, empty);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
    }
    std::filesystem::remove_all(empty);
}

TEST(PicprintStart, ARemovedCurrentDirectoryIsReportedInOneLine) {
    // Starting in a directory that has been removed fails with status 1 and a single line on the
    // error stream.
    const auto result = testing::runInRemovedDirectory("picprint", "e");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "picprint: the current directory no longer exists; start picprint where the pictures are\n");
}

}  // namespace
}  // namespace varnel
