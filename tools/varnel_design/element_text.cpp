#include "tools/varnel_design/element_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "record/choice_names.h"

namespace varnel::tools {
namespace {

using record::Placement;

// Prefixes of the powers of 1000 from 1e-15 to 1e12.
constexpr std::array<const char*, 10> kPrefixes{"f", "p", "n", "\u00b5", "m", "", "k", "M", "G", "T"};
constexpr int kUnprefixedIndex = 5;

}  // namespace

std::string engineering(double value, const std::string& unit, int digits) {
    if (value == 0 || !std::isfinite(value)) return fullPrecision(value) + " " + unit;
    int power = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3));
    double mantissa = value / std::pow(1000.0, power);
    // Rounding to the digits can carry the number up to 1000.
    char text[64];
    const auto format = [&] {
        const int integerDigits = std::fabs(mantissa) >= 100 ? 3 : std::fabs(mantissa) >= 10 ? 2 : 1;
        std::snprintf(text, sizeof text, "%.*f", std::max(digits - integerDigits, 0), mantissa);
    };
    format();
    if (std::fabs(std::strtod(text, nullptr)) >= 1000) {
        ++power;
        mantissa /= 1000;
        format();
    }
    const int index = power + kUnprefixedIndex;
    if (index < 0 || index >= static_cast<int>(kPrefixes.size())) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
        return std::string(text) + " " + unit;
    }
    return std::string(text) + " " + kPrefixes[static_cast<std::size_t>(index)] + unit;
}

std::string engineeringTrimmed(double value, const std::string& unit) {
    std::string text = engineering(value, unit, 12);
    const auto blank = text.find(' ');
    auto number = text.substr(0, blank);
    if (number.find('.') != std::string::npos && number.find('e') == std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    return number + text.substr(blank);
}

std::string padded(const std::string& text, std::size_t width) {
    std::size_t characters = 0;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
    return characters >= width ? text : text + std::string(width - characters, ' ');
}

std::string symbolOf(record::ElementKind kind) {
    switch (kind) {
        case record::ElementKind::Inductor: return "H";
        case record::ElementKind::Capacitor: return "F";
        default: return "\u03a9";
    }
}

std::string roleOf(const record::NamedElement& element) {
    switch (element.placement) {
        case Placement::SeriesArm:
        case Placement::ShuntArm: {
            std::string role = element.placement == Placement::SeriesArm ? "series arm" : "shunt arm";
            if (element.resonator == record::Resonator::Series) role += ", series resonator";
            if (element.resonator == record::Resonator::Parallel) role += ", parallel resonator";
            if (element.joining == filter::Joining::Series) role += ", in series with the arm's other resonator";
            if (element.joining == filter::Joining::Parallel) role += ", in parallel with the arm's other resonator";
            return role;
        }
        default: {
            std::string role = "section " + std::to_string(element.section) + ", ";
            role += element.placement == Placement::SectionSeries     ? "signal path"
                    : element.placement == Placement::SectionFeedback ? "feedback"
                                                                      : "to ground";
            if (element.common) role += ", common value";
            return role;
        }
    }
}

std::string fullPrecision(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string familyName(filter::Approximation approximation) { return std::string(record::choiceWords(approximation)); }

}  // namespace varnel::tools
