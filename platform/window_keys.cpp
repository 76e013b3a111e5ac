#include "platform/window_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"

namespace varnel::platform {
namespace {

constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 4> kControlKeys = {{
    {SDLK_RETURN, 13},
    {SDLK_ESCAPE, 27},
    {SDLK_BACKSPACE, 8},
    {SDLK_TAB, 9},
}};

// PC scan codes of the keys without a character.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 20> kScanCodes = {{
    {SDLK_UP, 72},  {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79}, {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},  {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},  {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
}};

// The keypad's digits work as cursor keys while Num Lock is off, as on the PC.
constexpr std::array<std::pair<SDL_Keycode, std::uint8_t>, 10> kKeypadScanCodes = {{
    {SDLK_KP_8, 72},
    {SDLK_KP_2, 80},
    {SDLK_KP_4, 75},
    {SDLK_KP_6, 77},
    {SDLK_KP_7, 71},
    {SDLK_KP_1, 79},
    {SDLK_KP_9, 73},
    {SDLK_KP_3, 81},
    {SDLK_KP_0, 82},
    {SDLK_KP_PERIOD, 83},
}};

bool ctrlOnly(std::uint16_t modifiers) { return (modifiers & KMOD_CTRL) != 0 && (modifiers & KMOD_ALT) == 0; }

}  // namespace

std::vector<std::uint8_t> pcCodesForKey(SDL_Keycode key, std::uint16_t modifiers) {
    if (key == SDLK_KP_ENTER) return {13};
    for (auto [control, code] : kControlKeys)
        if (control == key) return {code};
    for (auto [scanKey, scanCode] : kScanCodes)
        if (scanKey == key) return {0, scanCode};
    if ((modifiers & KMOD_NUM) == 0)
        for (auto [scanKey, scanCode] : kKeypadScanCodes)
            if (scanKey == key) return {0, scanCode};
    if (ctrlOnly(modifiers) && key >= SDLK_a && key <= SDLK_z) return {static_cast<std::uint8_t>(key - SDLK_a + 1)};
    return {};
}

std::vector<std::uint8_t> pcCodesForText(std::string_view utf8) {
    std::vector<std::uint8_t> codes;
    for (char32_t ch : decodeUtf8(utf8)) {
        if (ch < U' ' || ch == 0x7F) continue;
        if (auto code = unicodeToCp437(ch)) codes.push_back(*code);
    }
    return codes;
}

bool endsProgram(SDL_Keycode key, std::uint16_t modifiers) {
    return ctrlOnly(modifiers) && (key == SDLK_c || key == SDLK_PAUSE);
}

}  // namespace varnel::platform
