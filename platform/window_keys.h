#pragma once
// Keys as the window reports them, turned into the PC's key codes. Characters
// come from the window's text input, so that every keyboard layout types what
// its keys show; the keys without a character come as key presses.

#include <SDL_keycode.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace varnel::platform {

// The codes of a key press: Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl and a
// letter its control code, the cursor and editing keys and F1..F10 as 0 and
// the PC scan code (the keypad's too while Num Lock is off). Keys that type a
// character, and keys the PC has no code for, give none.
std::vector<std::uint8_t> pcCodesForKey(SDL_Keycode key, std::uint16_t modifiers);

// The codes of typed text in UTF-8; characters the PC lacks give none.
std::vector<std::uint8_t> pcCodesForText(std::string_view utf8);

// Ctrl-C (and Ctrl-Break) ends the program, as it does in the terminal.
bool endsProgram(SDL_Keycode key, std::uint16_t modifiers);

}  // namespace varnel::platform
