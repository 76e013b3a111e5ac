#pragma once
// The substitute PC the programs run on: text screen, graphics adapter,
// keyboard and speaker, presented to the user by a front-end.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/graphics_adapter.h"
#include "platform/recorder.h"
#include "platform/text_console.h"

namespace varnel::platform {

// Thrown to end the program with an exit status from anywhere in a dialog.
struct ProgramEnd {
    int status = 0;
};

// Thrown when a program waits for a key and the keyboard input has ended.
struct KeyboardEnded {};

class Pc {
public:
    Pc(std::unique_ptr<FrontEnd> frontEnd, Recorder recorder);

    TextConsole console;
    GraphicsAdapter graphics;

    // Waits for one key code (a key without a character comes as 0, then its
    // scan code). A snapshot is recorded before each key is taken.
    std::uint8_t readKey();
    bool keyPressed();
    void tone(int frequencyHz, int durationMs);
    // Lets the front-end show the screen during long work.
    void present();

    // Line input with echo: Backspace erases the last character, Enter ends the
    // line and is echoed as a line break. Keys without a character are ignored.
    std::string readLine();

    [[noreturn]] void end(int status);

    int keysTaken() const { return keysTaken_; }
    int tonesSounded() const { return tonesSounded_; }

    // Records the last screen and gives the user's device back.
    void finish(int status);

private:
    std::unique_ptr<FrontEnd> frontEnd_;
    Recorder recorder_;
    int keysTaken_ = 0;
    int tonesSounded_ = 0;
};

}  // namespace varnel::platform
