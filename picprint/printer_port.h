#pragma once
// The printer port of our substitute PC. VARNEL_PRINTER names where the bytes
// go: a path (a printer device such as /dev/usb/lp0, or a file) opened for
// appending at start, or "|command" for a command that takes each print on its
// standard input, e.g. "|lp -d NAME -o raw". Without it the bytes are appended
// to LPT1.PRN in the current directory. Every byte reaches the printer
// unchanged.
//
// A print is a job: it begins, takes its bytes and ends. A busy printer is
// waited for with the keyboard in view, never inside a write, so that Esc
// breaks a print off even when the printer takes no further byte.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "picprint/printer_command.h"

namespace varnel {

constexpr std::string_view kPrinterVariable = "VARNEL_PRINTER";
constexpr std::string_view kDefaultPrinter = "LPT1.PRN";

enum class Handover {
    Taken,    // handed on, or queued for the printer
    Stopped,  // the user asked to stop while the printer was waited for
    Failed,   // failure() tells why
};

class PrinterPort {
public:
    // Opens the printer that VARNEL_PRINTER names, LPT1.PRN without it.
    static PrinterPort openConfigured();
    // target: a path, opened now, or '|' and a command run by the shell for
    // each print.
    static PrinterPort open(std::string_view target);

    PrinterPort(PrinterPort&& other) noexcept;
    PrinterPort& operator=(PrinterPort&& other) noexcept;
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;
    // A print still open is abandoned: a command still running is stopped.
    ~PrinterPort();

    // Nothing has failed since the print began (or since the port was opened).
    bool ready() const { return failure_.empty(); }
    // One line telling why the printer cannot take bytes; empty while it can.
    const std::string& failure() const { return failure_; }
    const std::string& target() const { return target_; }

    // Starts the command, or opens again a path that failed. False, with the
    // reason in failure(), when the printer cannot take a print.
    bool beginPrint();
    // Queues the byte; a full queue is handed on, waiting while the printer
    // takes nothing and looking at `stop` meanwhile.
    Handover put(std::uint8_t byte, const StopLook& stop);
    // Esc: bytes that follow are only queued, and the end of the print gives
    // the printer a short while to take them.
    void breakOff() { breakingOff_ = true; }
    // Hands on the rest of the print and ends it; a command is closed and
    // waited for, and its failure reported.
    Handover endPrint(const StopLook& stop);

private:
    explicit PrinterPort(std::string target);
    bool isCommand() const { return !target_.empty() && target_.front() == '|'; }
    void openPath();
    int output() const;
    Handover handOn(const StopLook& stop);
    Handover handOnBriefly();
    // Bytes the printer took at once; 0 while it is busy, -1 once it failed.
    long writeSome();
    void fail(std::string_view what, int error);
    void closePath();

    std::string target_;
    int fd_ = -1;
    std::unique_ptr<PrinterCommand> command_;
    std::vector<std::uint8_t> pending_;
    bool breakingOff_ = false;
    std::string failure_;
};

}  // namespace varnel
