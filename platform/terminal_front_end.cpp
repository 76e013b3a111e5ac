// The terminal front-end: the PC's text screen drawn in a terminal through
// ncurses, keys decoded from the terminal, the tone as the terminal bell.
// Built as a module that the programs load only when it is chosen.

#include <curses.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/front_end.h"
#include "platform/pc.h"
#include "platform/terminal_cells.h"
#include "platform/terminal_graphics.h"
#include "platform/terminal_keys.h"
#include "platform/terminal_query.h"

namespace varnel::platform {
namespace {

// What a signal handler needs to give the terminal back: the modes saved at
// start and the terminal's own sequences, written with async-signal-safe calls.
struct TerminalRestore {
    termios modes{};
    char sequence[256] = "";
    std::size_t sequenceLength = 0;
};
TerminalRestore restore;

void appendCapability(const char* name) {
    const char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
    const std::size_t length = std::strlen(value);
    if (restore.sequenceLength + length >= sizeof restore.sequence) return;
    std::memcpy(restore.sequence + restore.sequenceLength, value, length);
    restore.sequenceLength += length;
}

extern "C" void endOnSignal(int signalNumber) {
    [[maybe_unused]] auto written = ::write(STDOUT_FILENO, restore.sequence, restore.sequenceLength);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.modes);
    ::_exit(128 + signalNumber);
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = endOnSignal;
    sigemptyset(&action.sa_mask);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::sigaction(signalNumber, &action, nullptr);
}

// A terminal that has not answered by then is taken to show no pictures.
constexpr std::chrono::milliseconds kQueryLimit{300};

class TerminalFrontEnd : public FrontEnd {
public:
    explicit TerminalFrontEnd(std::optional<PictureMode> forcedPictures) {
        ::tcgetattr(STDIN_FILENO, &restore.modes);
        // Ctrl-C while the terminal is asked gives its modes back too.
        installSignalHandlers();
        TerminalAnswer answer;
        if (!forcedPictures) answer = askTerminal(STDIN_FILENO, STDOUT_FILENO, kQueryLimit);
        pictures_ = forcedPictures.value_or(pictureModeFor(answer));
        initscr();
        cbreak();
        noecho();
        nonl();
        keypad(stdscr, TRUE);
        set_escdelay(40);
        cells_.start();
        // Keys typed while the terminal was asked come first, in their order.
        for (auto key = answer.typedAhead.rbegin(); key != answer.typedAhead.rend(); ++key)
            ungetch(static_cast<unsigned char>(*key));
        appendCapability("sgr0");
        appendCapability("cnorm");
        appendCapability("rmcup");
    }

    std::optional<std::uint8_t> waitKey(const Pc& pc) override {
        while (pending_.empty()) {
            draw(pc);
            readTerminalKey(pc, true);
        }
        return takePending();
    }

    bool keyWaiting(const Pc& pc) override {
        if (pending_.empty()) readTerminalKey(pc, false);
        return !pending_.empty();
    }

    void tone(int, int durationMs) override {
        ::beep();
        napms(durationMs);
    }

    void present(const Pc& pc) override { draw(pc); }

    void finish(const Pc&, int) override {
        if (showingGraphics_) removePictures(pictures_);
        endwin();
        ::tcsetattr(STDIN_FILENO, TCSANOW, &restore.modes);
    }

private:
    bool fits() const { return LINES >= TextConsole::kRows && COLS >= TextConsole::kColumns; }

    void draw(const Pc& pc) {
        if (!fits()) {
            showTooSmall();
            return;
        }
        if (pc.graphics.active()) {
            if (!showingGraphics_ || pc.graphics.revision() != drawnGraphicsRevision_) drawGraphics(pc.graphics);
            showingGraphics_ = true;
            curs_set(0);
            refresh();
            return;
        }
        if (showingGraphics_) leaveGraphics();
        showingGraphics_ = false;
        drawText(pc.console);
    }

    // The text screen covers only 80 x 25 cells of a larger terminal; nothing
    // of the graphics screen may stay beside it.
    void leaveGraphics() {
        if (pictures_ != PictureMode::Symbols) {
            removePictures(pictures_);
            clearok(stdscr, TRUE);
        }
        erase();
    }

    void drawGraphics(const GraphicsAdapter& graphics) {
        if (pictures_ == PictureMode::Symbols)
            drawGraphicsSymbols(graphics, stdscr, cells_);
        else
            drawGraphicsPicture(graphics, stdscr, pictures_);
        drawnGraphicsRevision_ = graphics.revision();
    }

    void drawText(const TextConsole& console) {
        for (int row = 1; row <= TextConsole::kRows; ++row) {
            for (int column = 1; column <= TextConsole::kColumns; ++column) {
                const Cell& cell = console.cell(column, row);
                cells_.put(stdscr, row - 1, column - 1, cp437ToUnicode(cell.character), cell.attribute & 15,
                           (cell.attribute >> 4) & 7);
            }
        }
        move(console.row() - 1, console.column() - 1);
        curs_set(1);
        refresh();
    }

    void showTooSmall() {
        erase();
        mvprintw(0, 0, "The terminal needs 80 x 25 characters (it has %d x %d); please make it larger.", COLS,
                 LINES);
        refresh();
    }

    void readTerminalKey(const Pc& pc, bool wait) {
        nodelay(stdscr, wait ? FALSE : TRUE);
        wint_t value = 0;
        const int result = get_wch(&value);
        if (result == ERR) return;
        if (result == KEY_CODE_YES && value == KEY_RESIZE) {
            clearok(stdscr, TRUE);
            showingGraphics_ = false;
            draw(pc);
            return;
        }
        if (!fits()) return;  // keys typed at the notice are not meant for the program
        for (auto code : pcKeyCodes(result == KEY_CODE_YES, static_cast<std::uint32_t>(value)))
            pending_.push_back(code);
    }

    std::uint8_t takePending() {
        const auto code = pending_.front();
        pending_.pop_front();
        return code;
    }

    PictureMode pictures_ = PictureMode::Symbols;
    TerminalCells cells_;
    std::deque<std::uint8_t> pending_;
    bool showingGraphics_ = false;
    std::uint64_t drawnGraphicsRevision_ = 0;
};

}  // namespace
}  // namespace varnel::platform

extern "C" varnel::platform::FrontEnd* varnel_create_front_end(const char*, char* error, unsigned long errorSize) {
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::snprintf(error, errorSize, "the terminal front-end needs a terminal on standard input and output");
        return nullptr;
    }
    // The user's locale for the characters the terminal takes; numbers keep
    // the C locale's decimal point everywhere, whatever the user's convention.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    if (std::getenv("TERM") == nullptr) ::setenv("TERM", "xterm-256color", 0);
    using namespace varnel::platform;
    preferDirectColourEntry();
    std::optional<PictureMode> forced;
    try {
        forced = forcedPictureMode(std::getenv("VARNEL_PICTURES"));
    } catch (const std::runtime_error& reason) {
        std::snprintf(error, errorSize, "%s", reason.what());
        return nullptr;
    }
    return new TerminalFrontEnd(forced);
}
