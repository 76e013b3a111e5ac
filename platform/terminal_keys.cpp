/*
 * Turns a key reported by the terminal library into the byte codes the PC programs read. A key
 * with a character gives one byte, and a key without one gives 0 followed by its scan code from
 * kScanCodes. Keys that fit neither give an empty vector.
 */
#include "platform/terminal_keys.h"

#include <curses.h>

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace varnel::platform {
namespace {

// PC scan codes of the keys without a character.
constexpr std::array<std::pair<int, std::uint8_t>, 20> kScanCodes = {{
    {KEY_UP, 72},    {KEY_DOWN, 80},  {KEY_LEFT, 75},  {KEY_RIGHT, 77}, {KEY_HOME, 71},
    {KEY_END, 79},   {KEY_PPAGE, 73}, {KEY_NPAGE, 81}, {KEY_IC, 82},    {KEY_DC, 83},
    {KEY_F(1), 59},  {KEY_F(2), 60},  {KEY_F(3), 61},  {KEY_F(4), 62},  {KEY_F(5), 63},
    {KEY_F(6), 64},  {KEY_F(7), 65},  {KEY_F(8), 66},  {KEY_F(9), 67},  {KEY_F(10), 68},
}};

}  // namespace

std::vector<std::uint8_t> pcKeyCodes(bool isFunctionKey, std::uint32_t value) {
    if (isFunctionKey) {
        if (value == KEY_ENTER) return {13};
        if (value == KEY_BACKSPACE) return {8};
        // Example: KEY_UP gives {0, 72}; a KEY_ code missing from the table, such as KEY_F(11),
        // gives nothing.
        for (auto [key, scanCode] : kScanCodes)
            if (static_cast<std::uint32_t>(key) == value) return {0, scanCode};
        return {};
    }
    switch (value) {
        case '\n':
        case '\r':
            return {13};
        // Both LF and CR give 13 above, so Enter works whatever the terminal's newline mode sends.
        case 127:  // the terminal's Delete key erases like Backspace
        case 8:
            return {8};
        default:
            break;
    }
    // Below 0x80 Unicode and code page 437 agree, so ASCII passes unchanged. Above it, a character
    // with no code page 437 code is dropped.
    if (value < 0x80) return {static_cast<std::uint8_t>(value)};
    auto code = unicodeToCp437(static_cast<char32_t>(value));
    if (!code) return {};
    return {*code};
}

}  // namespace varnel::platform
