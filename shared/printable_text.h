#pragma once
// Text from the user (option values, file names) inside a one-line message:
// a newline, an escape or any other control character in it would split the
// line or drive the terminal, so those are shown as C escapes instead.

#include <string>
#include <string_view>

namespace varnel {

// The text with every control character written as \n, \r, \t or \xHH and
// the backslash doubled, so that the escape reads back unambiguously.
std::string printableText(std::string_view text);

}  // namespace varnel
