#include "picprint/printer_port.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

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

bool sendAll(PrinterPort& port, const Bytes& bytes) {
    for (const auto b : bytes) {
        if (!port.put(b)) return false;
    }
    return port.flush();
}

bool isOneLine(const std::string& text) { return !text.empty() && text.find('\n') == std::string::npos; }

class PrinterPortTest : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("printer-port"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

TEST_F(PrinterPortTest, AppendsEveryByteUnchangedToAPrinterFile) {
    const auto file = directory_ / "printer.out";
    std::ofstream(file, std::ios::binary) << "EARLIER";
    const auto bytes = everyByteValue(40);
    {
        auto port = PrinterPort::open(file.string());
        ASSERT_TRUE(port.ready()) << port.failure();
        EXPECT_TRUE(sendAll(port, bytes));
        EXPECT_TRUE(port.close());
    }
    auto expected = Bytes{'E', 'A', 'R', 'L', 'I', 'E', 'R'};
    expected.insert(expected.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(fileBytes(file), expected);
}

TEST_F(PrinterPortTest, WithoutTheVariableTheBytesGoToLpt1PrnInTheCurrentDirectory) {
    const auto previous = fs::current_path();
    fs::current_path(directory_);
    ::unsetenv("VARNEL_PRINTER");
    {
        auto port = PrinterPort::openConfigured();
        EXPECT_EQ(port.target(), "LPT1.PRN");
        EXPECT_TRUE(sendAll(port, {27, 50, 13, 10}));
    }
    fs::current_path(previous);
    EXPECT_EQ(fileBytes(directory_ / "LPT1.PRN"), (Bytes{27, 50, 13, 10}));
}

TEST_F(PrinterPortTest, ACommandTakesTheBytesOnItsStandardInput) {
    const auto out = directory_ / "piped.out";
    ::setenv("VARNEL_PRINTER", ("|cat > '" + out.string() + "'").c_str(), 1);
    const auto bytes = everyByteValue(400);
    {
        auto port = PrinterPort::openConfigured();
        ASSERT_TRUE(port.ready()) << port.failure();
        EXPECT_TRUE(sendAll(port, bytes));
        EXPECT_TRUE(port.close()) << port.failure();
    }
    ::unsetenv("VARNEL_PRINTER");
    EXPECT_EQ(fileBytes(out), bytes);
}

TEST_F(PrinterPortTest, APrinterThatCannotBeReachedIsReportedInOneLine) {
    ASSERT_EQ(::mkfifo((directory_ / "nobody-reads").c_str(), 0600), 0);
    const std::string targets[] = {
        (directory_ / "missing" / "printer").string(),
        directory_.string(),
        (directory_ / "nobody-reads").string(),
        "",
        "|",
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        auto port = PrinterPort::open(target);
        EXPECT_FALSE(port.ready());
        EXPECT_TRUE(isOneLine(port.failure()));
        EXPECT_FALSE(port.put(0));
        EXPECT_FALSE(port.close());
    }
}

TEST_F(PrinterPortTest, AFailedWriteOrCommandIsReportedNeverFatal) {
    struct Case {
        std::string target;
        bool sendsAll;
    };
    const Case cases[] = {
        {"/dev/full", false},
        {"|true", false},                      // reads nothing: the pipe breaks
        {"|cat > /dev/null; exit 3", true},    // takes everything, then fails
        {"|no-such-printer-command-here", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto port = PrinterPort::open(c.target);
        EXPECT_EQ(sendAll(port, everyByteValue(1000)), c.sendsAll);
        EXPECT_FALSE(port.close());
        EXPECT_TRUE(isOneLine(port.failure()));
    }
}

}  // namespace
}  // namespace varnel
