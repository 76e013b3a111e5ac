#pragma once
// A printer command ("|lp -d NAME -o raw") run as a print job: started when a
// print begins, it takes the print on its standard input and must end
// successfully once that input is closed.

#include <sys/types.h>

#include <functional>
#include <string>

namespace varnel {

// The keyboard look while the printer is waited for: true when the user asked
// to stop (Esc).
using StopLook = std::function<bool()>;

class PrinterCommand {
public:
    PrinterCommand() = default;
    PrinterCommand(const PrinterCommand&) = delete;
    PrinterCommand& operator=(const PrinterCommand&) = delete;
    ~PrinterCommand() { abandon(); }

    // Runs the command by the shell in a process group of its own, its output
    // thrown away (it would write over our screen). Empty when started, else
    // one line telling why not.
    std::string start(const std::string& command);
    bool running() const { return pid_ > 0; }
    // The write end of the command's standard input, -1 once closed.
    int input() const { return input_; }

    // Closes the command's input and waits for it to end, looking at the
    // keyboard; Esc (or, when `breakingOff`, a short while) ends it at once.
    // Empty when it ended successfully or was stopped, else why it failed.
    std::string finish(const StopLook& stop, bool breakingOff);

    // Stops the command at once, if it still runs.
    void abandon();

private:
    void closeInput();
    void kill();

    pid_t pid_ = -1;
    int input_ = -1;
};

}  // namespace varnel
