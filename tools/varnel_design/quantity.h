#pragma once
// Numbers as an engineer writes them: an optional SI prefix (p, n, u or µ,
// m, k, M for mega, G) and an optional unit, "4.7nF", "2.2k", "1kHz", "50ohm".

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::tools {

// The spellings a unit may have; they are matched without regard to case.
using UnitNames = std::span<const std::string_view>;

inline constexpr std::array<std::string_view, 1> kHertz{"Hz"};
inline constexpr std::array<std::string_view, 1> kFarad{"F"};
inline constexpr std::array<std::string_view, 3> kOhm{"ohm", "ohms", "\u03a9"};
inline constexpr std::array<std::string_view, 4> kFaradOrOhm{"F", "ohm", "ohms", "\u03a9"};
inline constexpr std::array<std::string_view, 1> kDecibel{"dB"};
inline constexpr std::array<std::string_view, 0> kNoUnit{};

// The value in base units; empty for anything else (a finite number is needed).
std::optional<double> parseQuantity(std::string_view text, UnitNames units);

// Comma-separated quantities; empty when any of them is not one.
std::optional<std::vector<double>> parseQuantityList(std::string_view text, UnitNames units);

}  // namespace varnel::tools
