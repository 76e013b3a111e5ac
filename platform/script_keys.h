#pragma once
// Turns the bytes of a keystroke script into key codes: a line feed is Enter
// (a carriage return followed by a line feed counts once), a zero byte and the
// byte after it are a key without a character, and the pair 0, 255 marks the
// following key as pressed while the program works.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

namespace varnel::platform {

struct ScriptKey {
    std::uint8_t code = 0;
    bool pressedDuringWork = false;
};

class ScriptKeyDecoder {
public:
    void feed(std::string_view bytes);
    // Call once the input has ended, so that a trailing byte is complete.
    void endOfInput();
    bool empty() const { return keys_.empty(); }
    const ScriptKey& front() const { return keys_.front(); }
    ScriptKey pop();

private:
    void push(std::uint8_t code);

    std::deque<ScriptKey> keys_;
    bool afterCarriageReturn_ = false;
    bool afterZero_ = false;
    bool markNext_ = false;
};

}  // namespace varnel::platform
