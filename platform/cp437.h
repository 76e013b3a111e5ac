#pragma once
// The PC's character set (code page 437). Programs keep their texts in UTF-8
// source and turn them into PC codes at one place, so that "MΩ" and "µF" stay
// readable in the code while the screen holds single-byte codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::platform {

// The Unicode character the PC shows for a code (0 shows as a blank).
char32_t cp437ToUnicode(std::uint8_t code);

// The PC code of a Unicode character, if the PC character set has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

// UTF-8 text to PC codes; characters the PC lacks become '?'.
std::string toPc(std::string_view utf8);

// PC codes to UTF-8, every code shown as its character (0 as a blank).
std::string fromPc(std::string_view pcText);

// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t ch);

// Decodes UTF-8 text into characters; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view utf8);

}  // namespace varnel::platform
