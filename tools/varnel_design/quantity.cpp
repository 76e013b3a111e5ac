#include "tools/varnel_design/quantity.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

namespace varnel::tools {
namespace {

// Each prefix as its power of ten, in the case SI writes it.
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

// SPICE's spelling of mega, in any case.
constexpr std::string_view kSpiceMega = "meg";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The unit's own spelling of `text` when it names one in any case.
std::optional<std::string_view> unitNamed(std::string_view text, UnitNames units) {
    for (const auto name : units)
        if (text == name) return name;
    for (const auto name : units)
        if (sameLetters(text, name)) return name;
    return std::nullopt;
}

bool isMilliOrMega(std::string_view prefix) { return prefix == "m" || prefix == "M"; }

// Nothing, or a unit: spelled exactly after m and M, and a one-letter unit
// without a prefix ("1f" would be femto in SPICE); in any case otherwise.
bool isUnitAfter(std::string_view prefix, std::string_view text, UnitNames units) {
    if (text.empty()) return true;
    const auto name = unitNamed(text, units);
    const bool exactOnly = isMilliOrMega(prefix) || (prefix.empty() && text.size() == 1);
    return name && (!exactOnly || *name == text);
}

// The power of ten of the suffix after the number: a prefix (or none) and
// then nothing or a unit. A unit spelled like a prefix ("m") is the prefix.
std::optional<int> suffixPower(std::string_view suffix, UnitNames units) {
    if (suffix.size() >= kSpiceMega.size() && sameLetters(suffix.substr(0, kSpiceMega.size()), kSpiceMega) &&
        isUnitAfter("", suffix.substr(kSpiceMega.size()), units))
        return 6;
    for (const auto& [prefix, power] : kPrefixes)
        if (suffix.starts_with(prefix) && isUnitAfter(prefix, suffix.substr(prefix.size()), units)) return power;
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

// The number and what follows it; no number, no split.
std::optional<std::pair<std::string_view, std::string_view>> numberAndSuffix(std::string_view text) {
    double number = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc()) return std::nullopt;
    const auto length = static_cast<std::size_t>(rest - text.data());
    return std::pair{text.substr(0, length), text.substr(length)};
}

}  // namespace

std::optional<double> parseQuantity(std::string_view text, UnitNames units) {
    const auto parts = numberAndSuffix(text);
    if (!parts) return std::nullopt;
    const auto power = suffixPower(parts->second, units);
    if (!power) return std::nullopt;
    return scaled(parts->first, *power);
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

std::string prefixHint(std::string_view text, UnitNames units) {
    const auto parts = numberAndSuffix(text);
    if (!parts || parts->second.empty() || parseQuantity(text, units)) return {};
    const std::string number(parts->first);
    const std::string_view letter = parts->second.substr(0, 1);
    const auto unit = unitNamed(parts->second.substr(1), units);
    if (!unit && !parts->second.substr(1).empty()) return {};
    const std::string unitText(unit.value_or(""));
    std::string hint = "'";
    hint.append(text).append("'");
    if (isMilliOrMega(letter))
        return hint.append(" is ambiguous: write ").append(number + "m" + unitText).append(" for milli or ")
            .append(number + "M" + unitText).append(" (or ").append(number + "meg" + unitText).append(") for mega");
    for (const auto& [prefix, power] : kPrefixes)
        if (prefix.size() == 1 && !isMilliOrMega(prefix) && sameLetters(prefix, letter))
            return hint.append(": SI prefixes are case-sensitive; write ")
                .append(number)
                .append(prefix)
                .append(unitText);
    return {};
}

std::string prefixHintOfList(std::string_view text, UnitNames units) {
    for (;;) {
        const auto comma = text.find(',');
        if (std::string hint = prefixHint(text.substr(0, comma), units); !hint.empty()) return hint;
        if (comma == std::string_view::npos) return {};
        text.remove_prefix(comma + 1);
    }
}

}  // namespace varnel::tools
