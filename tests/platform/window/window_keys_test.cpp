// The window's keys as the PC's key codes.

#include "platform/window_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace varnel::platform {
namespace {

using Codes = std::vector<std::uint8_t>;

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t modifiers;
    Codes codes;
};

class WindowKeyPress : public ::testing::TestWithParam<KeyCase> {};

TEST_P(WindowKeyPress, GivesThePcCodes) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(pcCodesForKey(c.key, c.modifiers), c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyPress,
    ::testing::Values(
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, {13}}, KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NUM, {13}},
        KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, {27}}, KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, {8}},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, {9}}, KeyCase{"Up", SDLK_UP, KMOD_NONE, {0, 72}},
        KeyCase{"Down", SDLK_DOWN, KMOD_NONE, {0, 80}}, KeyCase{"Left", SDLK_LEFT, KMOD_NONE, {0, 75}},
        KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, {0, 77}}, KeyCase{"Home", SDLK_HOME, KMOD_NONE, {0, 71}},
        KeyCase{"End", SDLK_END, KMOD_NONE, {0, 79}}, KeyCase{"PageUp", SDLK_PAGEUP, KMOD_NONE, {0, 73}},
        KeyCase{"PageDown", SDLK_PAGEDOWN, KMOD_NONE, {0, 81}}, KeyCase{"Insert", SDLK_INSERT, KMOD_NONE, {0, 82}},
        KeyCase{"Delete", SDLK_DELETE, KMOD_NONE, {0, 83}}, KeyCase{"F1", SDLK_F1, KMOD_NONE, {0, 59}},
        KeyCase{"F5", SDLK_F5, KMOD_NONE, {0, 63}}, KeyCase{"F10", SDLK_F10, KMOD_NONE, {0, 68}},
        KeyCase{"F11HasNoPcCode", SDLK_F11, KMOD_NONE, {}},
        KeyCase{"KeypadHomeWithoutNumLock", SDLK_KP_7, KMOD_NONE, {0, 71}},
        KeyCase{"KeypadDeleteWithoutNumLock", SDLK_KP_PERIOD, KMOD_NONE, {0, 83}},
        KeyCase{"KeypadDigitWithNumLockTypesText", SDLK_KP_7, KMOD_NUM, {}},
        KeyCase{"LetterTypesText", SDLK_p, KMOD_NONE, {}}, KeyCase{"ShiftedLetterTypesText", SDLK_p, KMOD_LSHIFT, {}},
        KeyCase{"DigitTypesText", SDLK_1, KMOD_NONE, {}}, KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, {1}},
        KeyCase{"CtrlZ", SDLK_z, KMOD_RCTRL, {26}},
        KeyCase{"CtrlAltLetterIsTextOfTheLayout", SDLK_e, KMOD_LCTRL | KMOD_RALT, {}},
        KeyCase{"ModifierAlone", SDLK_LSHIFT, KMOD_LSHIFT, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    std::string utf8;
    Codes codes;
};

class WindowTextInput : public ::testing::TestWithParam<TextCase> {};

TEST_P(WindowTextInput, GivesThePcCodes) {
    const TextCase& c = GetParam();
    EXPECT_EQ(pcCodesForText(c.utf8), c.codes);
}

INSTANTIATE_TEST_SUITE_P(Texts, WindowTextInput,
                         ::testing::Values(TextCase{"Letter", "p", {'p'}}, TextCase{"Capital", "P", {'P'}},
                                           TextCase{"Punctuation", "-.,", {'-', '.', ','}},
                                           TextCase{"Space", " ", {' '}}, TextCase{"Omega", "Ω", {234}},
                                           TextCase{"Micro", "µ", {230}}, TextCase{"EAcute", "é", {130}},
                                           TextCase{"CharacterThePcLacks", "€", {}},
                                           TextCase{"MixedKeepsOrder", "aΩ€b", {'a', 234, 'b'}},
                                           TextCase{"ControlCharacter", "\x7f", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowKeys, CtrlCAndCtrlBreakEndTheProgramOtherKeysDoNot) {
    EXPECT_TRUE(endsProgram(SDLK_c, KMOD_LCTRL));
    EXPECT_TRUE(endsProgram(SDLK_PAUSE, KMOD_RCTRL));
    EXPECT_FALSE(endsProgram(SDLK_c, KMOD_NONE));
    EXPECT_FALSE(endsProgram(SDLK_c, KMOD_LCTRL | KMOD_LALT));
    EXPECT_FALSE(endsProgram(SDLK_d, KMOD_LCTRL));
}

}  // namespace
}  // namespace varnel::platform
