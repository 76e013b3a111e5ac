#pragma once
// Keys as the terminal library reports them, turned into the PC's key codes.

#include <cstdint>
#include <vector>

namespace varnel::platform {

// `isFunctionKey` tells whether `value` is one of the library's KEY_ codes
// (otherwise it is a typed Unicode character). Keys the PC has no code for
// give no codes.
std::vector<std::uint8_t> pcKeyCodes(bool isFunctionKey, std::uint32_t value);

}  // namespace varnel::platform
