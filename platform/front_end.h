#pragma once
// How a program's devices reach the user: a front-end shows the screen, plays
// the tone and delivers the keys. The terminal, the window and the keystroke
// script are front-ends.

#include <cstdint>
#include <optional>

namespace varnel::platform {

class Pc;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Waits for the next key code; empty when the keyboard input has ended.
    virtual std::optional<std::uint8_t> waitKey(const Pc& pc) = 0;
    // Looks, without waiting, whether a key was pressed while the program works.
    virtual bool keyWaiting(const Pc& pc) = 0;
    virtual void tone(int frequencyHz, int durationMs) = 0;
    // Shows the current screen while the program works (front-ends may skip
    // frames that come too fast).
    virtual void present(const Pc& pc) = 0;
    // The program ends with this status; give the user's device back.
    virtual void finish(const Pc& pc, int status) = 0;
};

// Entry point of a front-end built as a loadable module; writes a one-line
// reason into `error` and returns null when the front-end cannot start.
using CreateFrontEndFunction = FrontEnd* (*)(const char* programName, char* error, unsigned long errorSize);

}  // namespace varnel::platform
