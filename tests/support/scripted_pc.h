#pragma once
// A substitute PC driven by a string of keystrokes, for tests of dialogs.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc.h"

namespace varnel::testing {

// Keys follow the keystroke-script rules (a line feed is Enter, 0 and a byte
// form a key without a character, 0 255 marks a key pressed during work).
std::unique_ptr<platform::Pc> makeScriptedPc(std::string_view keys);

// One row of the text screen as UTF-8 (1-based), and all 25.
std::string screenRow(const platform::Pc& pc, int row);
std::vector<std::string> screenRows(const platform::Pc& pc);
// A row as it reads, without its trailing blanks.
std::string trimmedRow(const platform::Pc& pc, int row);

// Runs `dialog` until the keys run out; returns whether it ran out of keys.
template <typename Dialog>
bool runUntilKeysEnd(Dialog&& dialog) {
    try {
        dialog();
    } catch (const platform::KeyboardEnded&) {
        return true;
    }
    return false;
}

}  // namespace varnel::testing
