#pragma once
// How the reports name values and the place of an element in the circuit.

#include <string>

#include "record/element_list.h"

namespace varnel::tools {

// Engineering notation with `digits` significant digits: the number between
// 1 and 1000, a prefix and the unit, "9.771234 mH", "47 kΩ" ("50 Ω" when
// the value needs no prefix). `unit` is written as given.
std::string engineering(double value, const std::string& unit, int digits = 7);
// The same without trailing zeros, for values as entered: "1 kHz", "2.5 kHz".
std::string engineeringTrimmed(double value, const std::string& unit);

// The text padded with blanks to `width` characters (UTF-8 counted by characters).
std::string padded(const std::string& text, std::size_t width);

// "Ω", "H" or "F".
std::string symbolOf(record::ElementKind kind);

// Where the element sits, in words: "series arm", "shunt arm, parallel
// resonator", "section 2, signal path", "section 1, feedback, common value".
std::string roleOf(const record::NamedElement& element);

// "Chebyshev", "Butterworth", "inverse Chebyshev", "elliptic", "Bessel", "Legendre".
std::string familyName(filter::Approximation approximation);

// Shortest text that reads back as the same double.
std::string fullPrecision(double value);

}  // namespace varnel::tools
