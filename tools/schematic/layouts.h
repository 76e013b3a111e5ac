#pragma once
// The two ways circuits are laid out: a ladder by its arms, and a chain of
// op-amp sections by its nodes.

#include <string>
#include <vector>

#include "tools/schematic/schematic.h"

namespace varnel::schematic {

Schematic layoutLadder(const filter::Ladder& ladder, std::string title);

// A part between two nets ("0" is ground).
struct Branch {
    SymbolKind kind = SymbolKind::Resistor;
    std::string designator;
    double value = 0;
    std::string unit;
    std::string from;
    std::string to;
};

// An op-amp; without `minus` an amplifier of fixed gain `gain`.
struct Amplifier {
    std::string designator;
    std::string plus;
    std::string minus;
    std::string output;
    double gain = 0;
};

struct SectionCircuit {
    std::string heading;  // "1: Sallen-Key low-pass"
    std::string input;
    std::string output;
    std::vector<Branch> branches;
    std::vector<Amplifier> amplifiers;
};

// The sections from the input, the source on the left driving the first
// section's input.
Schematic layoutSections(const std::vector<SectionCircuit>& sections, std::string title);

}  // namespace varnel::schematic
