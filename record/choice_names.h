#pragma once
// The names of every choice a design request makes, one table per choice:
// how the command line and the record write it, the member of the Python
// enum, and the words of a report. varnel-design, the Python module and the
// record readers all take their names from here, so that a new family or
// section topology is one line in one table.

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/analysis.h"
#include "varnel/filter/design.h"

namespace varnel::record {

// The unit of the band edges on the result screen: designer offers kHz or
// MHz for passive filters and Hz or kHz for active ones.
enum class FrequencyUnit { Hz, kHz, MHz };

template <class Choice>
struct ChoiceName {
    Choice value;
    std::string_view name;         // the command line's (in any case) and the record's
    std::string_view symbol;       // the Python enum's member
    std::string_view words;        // a report's and a cascade record's
    std::string_view letter = {};  // a short form the command line takes as well
};

inline constexpr std::array kFilterKindNames{
    ChoiceName<filter::FilterKind>{filter::FilterKind::Passive, "passive", "Passive", "passive"},
    ChoiceName<filter::FilterKind>{filter::FilterKind::Active, "active", "Active", "active"}};

inline constexpr std::array kApproximationNames{
    ChoiceName<filter::Approximation>{filter::Approximation::Chebyshev, "chebyshev", "Chebyshev", "Chebyshev"},
    ChoiceName<filter::Approximation>{filter::Approximation::Butterworth, "butterworth", "Butterworth", "Butterworth"},
    ChoiceName<filter::Approximation>{filter::Approximation::InverseChebyshev, "inverse-chebyshev",
                                      "InverseChebyshev", "inverse Chebyshev"},
    ChoiceName<filter::Approximation>{filter::Approximation::Elliptic, "elliptic", "Elliptic", "elliptic"},
    ChoiceName<filter::Approximation>{filter::Approximation::Bessel, "bessel", "Bessel", "Bessel"},
    ChoiceName<filter::Approximation>{filter::Approximation::Legendre, "legendre", "Legendre", "Legendre"}};

inline constexpr std::array kResponseNames{
    ChoiceName<filter::Response>{filter::Response::LowPass, "lowpass", "LowPass", "low-pass"},
    ChoiceName<filter::Response>{filter::Response::HighPass, "highpass", "HighPass", "high-pass"},
    ChoiceName<filter::Response>{filter::Response::BandPass, "bandpass", "BandPass", "band-pass"},
    ChoiceName<filter::Response>{filter::Response::BandReject, "bandreject", "BandReject", "band-reject"}};

inline constexpr std::array kLadderFormNames{
    ChoiceName<filter::LadderForm>{filter::LadderForm::T, "T", "T", "T"},
    ChoiceName<filter::LadderForm>{filter::LadderForm::Pi, "Pi", "Pi", "Pi"}};

inline constexpr std::array kEqualPartsNames{
    ChoiceName<filter::EqualParts>{filter::EqualParts::Capacitors, "capacitors", "Capacitors", "equal capacitors",
                                   "c"},
    ChoiceName<filter::EqualParts>{filter::EqualParts::Resistors, "resistors", "Resistors", "equal resistors", "r"}};

inline constexpr std::array kFrequencyUnitNames{ChoiceName<FrequencyUnit>{FrequencyUnit::Hz, "Hz", "Hz", "Hz"},
                                                ChoiceName<FrequencyUnit>{FrequencyUnit::kHz, "kHz", "kHz", "kHz"},
                                                ChoiceName<FrequencyUnit>{FrequencyUnit::MHz, "MHz", "MHz", "MHz"}};

// The sections a cascade is asked for; designer's Sallen-Key chain is asked
// for beside them on the command line ("sallen-key-chain").
inline constexpr std::array kTopologyChoiceNames{
    ChoiceName<filter::TopologyChoice>{filter::TopologyChoice::Auto, "auto", "Auto", "by response and Q"},
    ChoiceName<filter::TopologyChoice>{filter::TopologyChoice::SallenKey, "sallen-key", "SallenKey", "Sallen-Key"},
    ChoiceName<filter::TopologyChoice>{filter::TopologyChoice::SallenKeyEqual, "sallen-key-equal", "SallenKeyEqual",
                                       "equal-component Sallen-Key"},
    ChoiceName<filter::TopologyChoice>{filter::TopologyChoice::MultipleFeedback, "mfb", "MultipleFeedback",
                                       "multiple-feedback"},
    ChoiceName<filter::TopologyChoice>{filter::TopologyChoice::Biquad, "biquad", "Biquad", "Tow-Thomas"}};

// A section's circuit; the record writes its words.
inline constexpr std::array kSectionTopologyNames{
    ChoiceName<filter::SectionTopology>{filter::SectionTopology::SallenKeyUnity, "sallen-key", "SallenKeyUnity",
                                        "Sallen-Key"},
    ChoiceName<filter::SectionTopology>{filter::SectionTopology::SallenKeyEqual, "sallen-key-equal",
                                        "SallenKeyEqual", "equal-component Sallen-Key"},
    ChoiceName<filter::SectionTopology>{filter::SectionTopology::MultipleFeedback, "mfb", "MultipleFeedback",
                                        "multiple-feedback"},
    ChoiceName<filter::SectionTopology>{filter::SectionTopology::TowThomas, "biquad", "TowThomas", "Tow-Thomas"},
    ChoiceName<filter::SectionTopology>{filter::SectionTopology::FirstOrderRc, "rc", "FirstOrderRc",
                                        "buffered RC"}};

inline constexpr std::array kSectionShapeNames{
    ChoiceName<filter::SectionShape>{filter::SectionShape::LowPass, "lowpass", "LowPass", "low-pass"},
    ChoiceName<filter::SectionShape>{filter::SectionShape::HighPass, "highpass", "HighPass", "high-pass"},
    ChoiceName<filter::SectionShape>{filter::SectionShape::BandPass, "bandpass", "BandPass", "band-pass"},
    ChoiceName<filter::SectionShape>{filter::SectionShape::Notch, "notch", "Notch", "notch"},
    ChoiceName<filter::SectionShape>{filter::SectionShape::FirstOrderLowPass, "first-order-lowpass",
                                     "FirstOrderLowPass", "first-order low-pass"},
    ChoiceName<filter::SectionShape>{filter::SectionShape::FirstOrderHighPass, "first-order-highpass",
                                     "FirstOrderHighPass", "first-order high-pass"}};

// The library's table of the series, whose names are the same everywhere.
inline constexpr auto kSeriesNames = [] {
    std::array<ChoiceName<filter::Series>, filter::kSeriesNames.size()> names{};
    for (std::size_t k = 0; k < names.size(); ++k) {
        const auto& entry = filter::kSeriesNames[k];
        names[k] = {entry.series, entry.name, entry.name, entry.name};
    }
    return names;
}();

inline constexpr std::array kDistributionNames{
    ChoiceName<filter::Distribution>{filter::Distribution::Uniform, "uniform", "Uniform", "uniform"},
    ChoiceName<filter::Distribution>{filter::Distribution::Normal, "normal", "Normal", "normal"}};

// The table of a choice, for the functions below.
template <class Choice>
constexpr std::span<const ChoiceName<Choice>> namesOf();
template <> constexpr std::span<const ChoiceName<filter::FilterKind>> namesOf() { return kFilterKindNames; }
template <> constexpr std::span<const ChoiceName<filter::Approximation>> namesOf() { return kApproximationNames; }
template <> constexpr std::span<const ChoiceName<filter::Response>> namesOf() { return kResponseNames; }
template <> constexpr std::span<const ChoiceName<filter::LadderForm>> namesOf() { return kLadderFormNames; }
template <> constexpr std::span<const ChoiceName<filter::EqualParts>> namesOf() { return kEqualPartsNames; }
template <> constexpr std::span<const ChoiceName<FrequencyUnit>> namesOf() { return kFrequencyUnitNames; }
template <> constexpr std::span<const ChoiceName<filter::TopologyChoice>> namesOf() { return kTopologyChoiceNames; }
template <> constexpr std::span<const ChoiceName<filter::SectionTopology>> namesOf() { return kSectionTopologyNames; }
template <> constexpr std::span<const ChoiceName<filter::SectionShape>> namesOf() { return kSectionShapeNames; }
template <> constexpr std::span<const ChoiceName<filter::Series>> namesOf() { return kSeriesNames; }
template <> constexpr std::span<const ChoiceName<filter::Distribution>> namesOf() { return kDistributionNames; }

template <class Choice>
const ChoiceName<Choice>* entryOf(Choice choice) {
    for (const auto& entry : namesOf<Choice>())
        if (entry.value == choice) return &entry;
    return nullptr;
}

template <class Choice>
std::string_view choiceName(Choice choice) {
    const auto* entry = entryOf(choice);
    return entry ? entry->name : std::string_view();
}

template <class Choice>
std::string_view choiceWords(Choice choice) {
    const auto* entry = entryOf(choice);
    return entry ? entry->words : std::string_view();
}

inline bool sameFolded(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The choice a text names exactly as the record writes it.
template <class Choice>
std::optional<Choice> choiceNamed(std::string_view text) {
    for (const auto& entry : namesOf<Choice>())
        if (entry.name == text) return entry.value;
    return std::nullopt;
}

// The choice whose words a text is, as a cascade's record writes them.
template <class Choice>
std::optional<Choice> choiceOfWords(std::string_view text) {
    for (const auto& entry : namesOf<Choice>())
        if (entry.words == text) return entry.value;
    return std::nullopt;
}

// As a person types it: the name, its short form or the Python member, in any case.
template <class Choice>
std::optional<Choice> choiceTyped(std::string_view text) {
    for (const auto& entry : namesOf<Choice>())
        if (sameFolded(entry.name, text) || sameFolded(entry.symbol, text) ||
            (!entry.letter.empty() && sameFolded(entry.letter, text)))
            return entry.value;
    return std::nullopt;
}

// "chebyshev|butterworth|...": what a person may type, in lower case (the
// short forms where a choice has them).
template <class Choice>
std::string typedNames(bool lowerCase = true) {
    std::string names;
    for (const auto& entry : namesOf<Choice>()) {
        if (!names.empty()) names += '|';
        for (const char c : entry.letter.empty() ? entry.name : entry.letter)
            names += lowerCase ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : c;
    }
    return names;
}

}  // namespace varnel::record
