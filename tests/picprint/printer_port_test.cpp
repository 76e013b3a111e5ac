/*
 * Tests PrinterPort against real files, named pipes, /dev/full, and shell commands given as
 * targets that start with '|'. A print goes beginPrint, then put for each byte, then endPrint. put
 * and endPrint take a function that reports Esc and return Taken, Stopped or Failed. A failure
 * must be given by failure() as one line, and no case may end the test program. The fixture gives
 * each test a fresh directory and removes it afterwards.
 */
#include "picprint/printer_port.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <iterator>

#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Each repeat is 256 bytes, so every byte value passes through, 0, 10, 13 and 255 included; 40
// repeats make 10240 bytes.
Bytes everyByteValue(std::size_t repeats) {
    Bytes bytes;
    for (std::size_t r = 0; r < repeats; ++r) {
        for (int b = 0; b < 256; ++b) bytes.push_back(static_cast<std::uint8_t>(b));
    }
    return bytes;
}

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An Esc check that never reports a key, so no wait is cut short.
bool never() { return false; }

// One print: begun, every byte handed on, ended.
bool printAll(PrinterPort& port, const Bytes& bytes) {
    if (!port.beginPrint()) return false;
    bool taken = true;
    for (const auto b : bytes) {
        if (port.put(b, never) != Handover::Taken) {
            taken = false;
            break;
        }
    }
    // endPrint is evaluated first, so the port gets to end the print even after a failed put. The
    // result is true only when both steps succeed.
    return port.endPrint(never) == Handover::Taken && taken;
}

// An empty failure text counts as not one line, so a missing message fails the checks.
bool isOneLine(const std::string& text) { return !text.empty() && text.find('\n') == std::string::npos; }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class PrinterPortTest : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("printer-port"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_F(PrinterPortTest, AppendsEveryByteUnchangedToAPrinterFile) {
    const auto file = directory_ / "printer.out";
    // Earlier content in the file shows that the port appends rather than replacing what is there.
    std::ofstream(file, std::ios::binary) << "EARLIER";
    const auto bytes = everyByteValue(40);
    {
        auto port = PrinterPort::open(file.string());
        ASSERT_TRUE(port.ready()) << port.failure();
        EXPECT_TRUE(printAll(port, bytes));
    }
    auto expected = Bytes{'E', 'A', 'R', 'L', 'I', 'E', 'R'};
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(fileBytes(file), expected);
}

TEST_F(PrinterPortTest, WithoutTheVariableTheBytesGoToLpt1PrnInTheCurrentDirectory) {
    const auto previous = fs::current_path();
    // Moving into the test directory makes the relative default LPT1.PRN land there, where
    // TearDown removes it.
    fs::current_path(directory_);
    ::unsetenv("VARNEL_PRINTER");
    {
        auto port = PrinterPort::openConfigured();
        EXPECT_EQ(port.target(), "LPT1.PRN");
        EXPECT_TRUE(printAll(port, {27, 50, 13, 10}));
    }
    fs::current_path(previous);
    EXPECT_EQ(fileBytes(directory_ / "LPT1.PRN"), (Bytes{27, 50, 13, 10}));
}

TEST_F(PrinterPortTest, ACommandTakesTheBytesOnItsStandardInput) {
    const auto out = directory_ / "piped.out";
    ::setenv("VARNEL_PRINTER", ("|cat > '" + out.string() + "'").c_str(), 1);
    // 400 repeats make 102400 bytes, more than a 64 KiB pipe buffer holds, so the command must
    // read while the print goes on.
    const auto bytes = everyByteValue(400);
    {
        auto port = PrinterPort::openConfigured();
        ASSERT_TRUE(port.ready()) << port.failure();
        EXPECT_TRUE(printAll(port, bytes)) << port.failure();
    }
    ::unsetenv("VARNEL_PRINTER");
    EXPECT_EQ(fileBytes(out), bytes);
}

TEST_F(PrinterPortTest, APrinterThatCannotBeReachedIsReportedInOneLine) {
    // A named pipe that no process reads.
    ASSERT_EQ(::mkfifo((directory_ / "nobody-reads").c_str(), 0600), 0);
    // A printer file its owner protected stays as it is, also for root.
    std::ofstream(directory_ / "protected") << "kept";
    // Read-only for everyone. The check after the loop shows that a failed open left the file's
    // content as it was.
    fs::permissions(directory_ / "protected", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The targets are a file in a missing directory, a directory, a pipe with no reader, a
    // read-only file, empty text, and a bare '|' with no command.
    const std::string targets[] = {
        (directory_ / "missing" / "printer").string(),
        directory_.string(),
        (directory_ / "nobody-reads").string(),
        (directory_ / "protected").string(),
        "",
        "|",
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        auto port = PrinterPort::open(target);
        // Once beginPrint has failed, put and endPrint must fail too.
        EXPECT_FALSE(port.beginPrint());
        EXPECT_TRUE(isOneLine(port.failure()));
        EXPECT_EQ(port.put(0, never), Handover::Failed);
        EXPECT_EQ(port.endPrint(never), Handover::Failed);
    }
    EXPECT_EQ(fileBytes(directory_ / "protected"), (Bytes{'k', 'e', 'p', 't'}));
}

TEST_F(PrinterPortTest, AFailedWriteOrCommandIsReportedNeverFatal) {
    struct Case {
        std::string target;
        const char* reason;
    };
    // /dev/full refuses writes with ENOSPC. `true` exits without reading, so writes get EPIPE.
    // `head` reads 8192 of the 256000 bytes and exits 1. `kill -9 $$` kills the command's own
    // shell. An unknown command gives the shell's status 127.
    const Case cases[] = {
        {"/dev/full", "takes no more bytes: No space left on device"},
        {"|true", "takes no more bytes: Broken pipe"},  // reads nothing, ends well
        {"|cat > /dev/null; exit 3", "the printer command ended with status 3"},
        {"|head -c 8192 > /dev/null; exit 1", "the printer command ended with status 1"},
        {"|kill -9 $$", "the printer command was ended by signal 9"},
        {"|no-such-printer-command-here", "the printer command ended with status 127"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto port = PrinterPort::open(c.target);
        // 1000 repeats make 256000 bytes, far more than `head -c 8192` reads, so writes must hit
        // the closed pipe.
        EXPECT_FALSE(printAll(port, everyByteValue(1000)));
        EXPECT_TRUE(isOneLine(port.failure()));
        EXPECT_NE(port.failure().find(c.reason), std::string::npos) << port.failure();
    }
}

// A named pipe whose reader holds it open but reads only when told: a printer
// that stops taking bytes, with a pipe of the smallest size.
class StuckPrinter {
public:
    // The reader is opened non-blocking so the constructor does not wait for a writer. Keeping it
    // open lets the port open the pipe for writing. F_SETPIPE_SZ shrinks the buffer to 4096 bytes,
    // so it fills after few bytes.
    explicit StuckPrinter(const fs::path& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ::fcntl(reader_, F_SETPIPE_SZ, 4096);
    }
    ~StuckPrinter() { ::close(reader_); }
    // Reads slowly, as a busy printer takes its bytes.
    Bytes readSlowly(std::size_t total) {
        Bytes got;
        std::uint8_t block[256];
        // Polls until `total` bytes have arrived, sleeping 2 ms after every read, empty ones
        // included, so the writer keeps finding the pipe full.
        while (got.size() < total) {
            const ssize_t n = ::read(reader_, block, sizeof block);
            if (n > 0) got.insert(got.end(), block, block + n);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return got;
    }

private:
    int reader_ = -1;
};

TEST_F(PrinterPortTest, EscBreaksOffAPrintAtOnceWhenThePrinterTakesNoMoreBytes) {
    const auto path = directory_ / "stuck";
    StuckPrinter printer(path);
    auto port = PrinterPort::open(path.string());
    ASSERT_TRUE(port.beginPrint()) << port.failure();
    int looks = 0;
    // The fourth call and later report Esc, so put first waits through a few looks and only then
    // stops.
    const auto escAfterTwoLooks = [&] { return ++looks > 2; };
    const auto start = std::chrono::steady_clock::now();
    Handover handed = Handover::Taken;
    // The 4096-byte pipe is never read, so after it fills, put has to wait, and the 100000 bound
    // keeps the loop finite if it never does.
    for (int i = 0; i < 100000 && handed == Handover::Taken; ++i) handed = port.put(0xAA, escAfterTwoLooks);
    EXPECT_EQ(handed, Handover::Stopped);
    port.breakOff();
    // After breakOff, the closing bytes must still be taken. endPrint fails because the stuck
    // reader never drains them.
    for (const std::uint8_t b : {27, 50, 13, 10}) EXPECT_EQ(port.put(b, escAfterTwoLooks), Handover::Taken);
    EXPECT_EQ(port.endPrint(escAfterTwoLooks), Handover::Failed);
    // Under two seconds shows that Esc ended the waits promptly.
    EXPECT_LT(secondsSince(start), 2.0);
    EXPECT_EQ(port.failure(), "the printer " + path.string() + " did not take the end of the broken-off print");
}

TEST_F(PrinterPortTest, ASlowPrinterIsWaitedForAndGetsEveryByte) {
    const auto path = directory_ / "slow";
    StuckPrinter printer(path);
    auto port = PrinterPort::open(path.string());
    const auto bytes = everyByteValue(100);
    // The reader thread drains the pipe slowly while printAll writes, so put must wait for space
    // rather than fail. The bytes read must equal all 25600 sent.
    std::thread reader([&] { EXPECT_EQ(printer.readSlowly(bytes.size()), bytes); });
    EXPECT_TRUE(printAll(port, bytes)) << port.failure();
    reader.join();
}

// Opening the port and asking ready() starts no command, so the starts file must not exist. Each
// of the two prints then starts the command once, appending one "started" line each.
TEST_F(PrinterPortTest, ACommandRunsOncePerPrintAndNeverWithoutOne) {
    const auto starts = directory_ / "starts", out = directory_ / "out";
    const std::string command = "|echo started >> '" + starts.string() + "'; cat >> '" + out.string() + "'";
    {
        auto port = PrinterPort::open(command);
        EXPECT_TRUE(port.ready());
    }
    EXPECT_FALSE(fs::exists(starts));
    auto port = PrinterPort::open(command);
    ASSERT_TRUE(printAll(port, {1, 2, 3})) << port.failure();
    ASSERT_TRUE(printAll(port, {4, 5})) << port.failure();
    std::ifstream in(starts);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "started\nstarted\n");
    EXPECT_EQ(fileBytes(out), (Bytes{1, 2, 3, 4, 5}));
}

// `sleep 30` never ends by itself, so endPrint waits. Esc reported on the fourth look must end
// that wait.
TEST_F(PrinterPortTest, EscEndsTheWaitForACommandThatDoesNotEnd) {
    auto port = PrinterPort::open("|sleep 30");
    ASSERT_TRUE(port.beginPrint());
    EXPECT_EQ(port.put(0, never), Handover::Taken);
    int looks = 0;
    const auto start = std::chrono::steady_clock::now();
    port.endPrint([&] { return ++looks > 3; });
    EXPECT_LT(secondsSince(start), 2.0);
}

}  // namespace
}  // namespace varnel
