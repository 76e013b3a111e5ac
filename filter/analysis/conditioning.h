#pragma once
// Whether a design is fit to leave the program. A function of high order
// with a narrow transition has poles so close together that the element
// values must hold more digits than the reports write: the design checked
// at full precision then passes while the values an engineer reads give
// another response. And an active section of very high Q has a peak so
// narrow that no real part holds its frequency within it.
#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

// The significant digits of the values in the reports.
constexpr int kWrittenDigits = 7;
// How far the written values may move the scheme check's extremes.
constexpr double kWrittenValuesToleranceDb = 0.01;
// The highest section Q that parts can hold. A section's peak is f0 / Q
// wide; its f0 goes as 1 / sqrt(R1 R2 C1 C2), so parts of the closest
// tolerance sold (0.05 %, film resistors and C0G capacitors alike) move f0
// by up to 0.1 %. Beyond Q = 1000 that is more than the width of the peak:
// the section's response at its own f0 would depend on the parts' drift
// more than on the design.
constexpr double kHighestHeldQ = 1000;

// `value` as the reports write it.
double writtenValue(double value);

struct Conditioning {
    // The largest change of the worst pass-band or least stop-band loss
    // when every part takes its written value.
    double writtenDeviationDb = 0;
    double largestQ = 0;      // of the active sections; 0 for a ladder
    int largestQSection = 0;  // 1-based
    bool writtenValuesHold() const { return writtenDeviationDb <= kWrittenValuesToleranceDb; }
    bool qHeld() const { return largestQ <= kHighestHeldQ; }
    bool wellConditioned() const { return writtenValuesHold() && qHeld(); }
};

// Rout is written as well as the elements; Rin is as entered.
Conditioning conditioningOf(const Ladder& ladder, const Requirements& requirements);
Conditioning conditioningOf(const ActiveCascade& cascade);

}  // namespace varnel::filter
