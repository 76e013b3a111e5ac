#pragma once
// The elements of a designed filter one by one, named as the result screen
// names them (L1, C2, R3, ...), with where each sits in the circuit. The
// design record, the reports, the parts list and the netlist all list them
// in this order: the ladder from the source, every pair L before C; the
// chain position by position from the output, the solved part before the
// part of its section's common value.

#include <string>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::record {

enum class ElementKind { Inductor, Capacitor, Resistor };

// Where an element sits: in a series or shunt arm of the ladder, or in a
// Sallen-Key section in the signal path, from the middle node back to the
// amplifier output, or to ground.
enum class Placement { SeriesArm, ShuntArm, SectionSeries, SectionFeedback, SectionGround };

// How the L and C of one ladder arm of a band filter are joined.
enum class Resonator { None, Series, Parallel };

struct NamedElement {
    ElementKind kind = ElementKind::Inductor;
    int index = 0;       // the number after the letter
    double value = 0;    // henry, farad or ohm
    Placement placement = Placement::SeriesArm;
    Resonator resonator = Resonator::None;
    int section = 0;     // active: the section that holds it, 1 at the output
    bool common = false; // active: of its section's common value
    // Ladders: in an arm of two resonators, which of them ('a' from the
    // low-pass inductor, 'b' from the low-pass capacitor) and how they are
    // joined; 0 and Single in an arm of one piece.
    char piece = 0;
    filter::Joining joining = filter::Joining::Single;

    std::string designator() const;
};

std::vector<NamedElement> namedElements(const filter::Ladder& ladder);
std::vector<NamedElement> namedElements(const filter::SallenKeyChain& chain);

// 'L', 'C' or 'R'.
char letterOf(ElementKind kind);
// "H", "F" or "ohm".
const char* baseUnitOf(ElementKind kind);
// "inductor", "capacitor" or "resistor".
const char* nameOf(ElementKind kind);

// In a Sallen-Key section the element of position i in the signal path is a
// resistor in a low-pass and a capacitor in a high-pass; the other part of
// the position closes the feedback loop (the upper position of a second-
// order pair) or goes to ground.
Placement placementInSection(const filter::SallenKeySection& section, int position, bool seriesPart);

}  // namespace varnel::record
