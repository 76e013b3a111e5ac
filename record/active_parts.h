#pragma once
// The equal parts of an active filter and their common values, as every
// program that takes them chooses and checks them alike.

#include <string>

#include "varnel/filter/design.h"

namespace varnel::record {

// With no parts chosen, the equal parts that reach any Q at unity gain:
// resistors in a low-pass (the capacitor ratio sets Q), capacitors in a
// high-pass; at another gain equal capacitors, whose Q the gain raises.
filter::EqualParts defaultEqualParts(filter::Response response, double gain);

// The common value of section 1 and of the others when none is given for
// them: 10 kohm or 10 nF.
double defaultCommonValue(filter::EqualParts equal);

// The smallest common value a later section takes, in designer's dialog;
// a value for every section must stay above it.
bool belowLaterSectionFloor(filter::EqualParts equal, double value);

// "0.9 ohm < R < 10 Gohm with equal resistors"
std::string commonValueRange(filter::EqualParts equal);

// Where the parts were chosen for the filter, which choice takes the other
// unit: " (chosen for this filter; --equal c takes farads)", each choice as
// the caller spells it ("--equal c" or 'equal="c"').
std::string chosenPartsNote(filter::EqualParts equal, const std::string& capacitorsChoice,
                            const std::string& resistorsChoice);

}  // namespace varnel::record
