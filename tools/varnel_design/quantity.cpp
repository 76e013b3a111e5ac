#include "tools/varnel_design/quantity.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace varnel::tools {
namespace {

// Each prefix as its power of ten.
constexpr std::array<std::pair<std::string_view, int>, 10> kPrefixes{{
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\u00b5", -6},  // micro sign
    {"\u03bc", -6},  // Greek mu
    {"m", -3},
    {"", 0},
    {"k", 3},
    {"M", 6},
    {"G", 9},
}};

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

bool isUnit(std::string_view text, UnitNames units) {
    if (text.empty()) return true;
    for (const auto name : units)
        if (sameLetters(text, name)) return true;
    return false;
}

// The power of ten of the suffix after the number: a prefix (or none) and
// then nothing or a unit. A unit spelled like a prefix ("m") is the prefix.
std::optional<int> suffixPower(std::string_view suffix, UnitNames units) {
    for (const auto& [prefix, power] : kPrefixes)
        if (suffix.starts_with(prefix) && isUnit(suffix.substr(prefix.size()), units)) return power;
    return std::nullopt;
}

// The number read once with the prefix as its exponent, so that "4.7n" is
// the double nearest to 4.7e-9 rather than 4.7 times the double of 1e-9.
std::optional<double> scaled(std::string_view number, int power) {
    std::string text(number);
    if (power != 0) {
        if (text.find_first_of("eE") != std::string::npos) return std::nullopt;
        text += 'e';
        text += std::to_string(power);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parseQuantity(std::string_view text, UnitNames units) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc()) return std::nullopt;
    const auto power = suffixPower(std::string_view(rest, static_cast<std::size_t>(end - rest)), units);
    if (!power) return std::nullopt;
    return scaled(text.substr(0, static_cast<std::size_t>(rest - text.data())), *power);
}

std::optional<std::vector<double>> parseQuantityList(std::string_view text, UnitNames units) {
    std::vector<double> values;
    for (;;) {
        const auto comma = text.find(',');
        const auto value = parseQuantity(text.substr(0, comma), units);
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string_view::npos) return values;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace varnel::tools
