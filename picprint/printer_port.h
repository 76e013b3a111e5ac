#pragma once
// The printer port of our substitute PC. VARNEL_PRINTER names where the bytes
// go: a path (a printer device such as /dev/usb/lp0, or a file) opened for
// appending, or "|command" for a command that takes the bytes on its standard
// input, e.g. "|lp -d NAME -o raw". Without it the bytes are appended to
// LPT1.PRN in the current directory. Every byte reaches the printer unchanged.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

constexpr std::string_view kPrinterVariable = "VARNEL_PRINTER";
constexpr std::string_view kDefaultPrinter = "LPT1.PRN";

class PrinterPort {
public:
    // Opens the printer that VARNEL_PRINTER names, LPT1.PRN without it.
    static PrinterPort openConfigured();
    // target: a path, or '|' and a command run by the shell.
    static PrinterPort open(std::string_view target);

    PrinterPort(PrinterPort&& other) noexcept;
    PrinterPort& operator=(PrinterPort&& other) noexcept;
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;
    ~PrinterPort();

    // Open and no write has failed.
    bool ready() const { return fd_ >= 0 && failure_.empty(); }
    // One line telling why the printer cannot take bytes; empty while it can.
    const std::string& failure() const { return failure_; }
    const std::string& target() const { return target_; }

    // Bytes are collected and handed on in blocks; false once the printer failed.
    bool put(std::uint8_t byte);
    bool flush();
    // Hands on what is left and lets the printer go; a command is waited for,
    // and a command that ends with a failure status is reported.
    bool close();

private:
    explicit PrinterPort(std::string target) : target_(std::move(target)) {}
    void openPath();
    void startCommand(const std::string& command);
    void fail(std::string_view what, int error);
    void release();

    std::string target_;
    int fd_ = -1;
    pid_t command_ = -1;
    std::vector<std::uint8_t> pending_;
    std::string failure_;
};

}  // namespace varnel
