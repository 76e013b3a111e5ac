#pragma once
// Numbers as an engineer writes them: an optional SI prefix (p, n, u or µ,
// m, k, M or meg for mega, G) and an optional unit, "4.7nF", "2.2k", "1kHz",
// "50ohm". Prefixes are case-sensitive as SI writes them (m milli, M mega);
// "meg" is taken in any case, as SPICE writes it.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::tools {

// The spellings a unit may have. After an unambiguous prefix they are
// matched without regard to case; after m or M only as written here, since
// "1mhz" and "1MHZ" could each mean milli or mega.
using UnitNames = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 1> kHertz{"Hz"};
inline constexpr std::array<std::string_view, 1> kFarad{"F"};
inline constexpr std::array<std::string_view, 5> kOhm{"ohm", "ohms", "Ohm", "Ohms", "\u03a9"};
inline constexpr std::array<std::string_view, 6> kFaradOrOhm{"F", "ohm", "ohms", "Ohm", "Ohms", "\u03a9"};
inline constexpr std::array<std::string_view, 1> kDecibel{"dB"};
inline constexpr std::array<std::string_view, 0> kNoUnit{};

// The value in base units; empty for anything else (a finite number is needed).
std::optional<double> parseQuantity(std::string_view text, UnitNames units);

// Comma-separated quantities; empty when any of them is not one.
std::optional<std::vector<double>> parseQuantityList(std::string_view text, UnitNames units);

// For a text that is no quantity because of its prefix: how to write it
// ("'1mhz' is ambiguous: 1mHz is millihertz, 1MHz megahertz"). Empty when
// the prefix is not the trouble.
std::string prefixHint(std::string_view text, UnitNames units);

// The hint of the first entry of a list that has one.
std::string prefixHintOfList(std::string_view text, UnitNames units);

}  // namespace varnel::tools
