/*
 * Flattens the adjustable values of a ladder, a Sallen-Key chain or an active cascade into one
 * list of doubles, gives a parallel list of the quantity each value measures, and writes such a
 * list back. For each design kind, partValues, partQuantities and setPartValues walk the parts in
 * the same order and apply the same per-part tests, so index i names the same part in all three
 * lists. A change to the walk in one of them must be made in all three.
 */
#include "varnel/filter/analysis/part_values.h"

namespace varnel::filter {

namespace {

// An element that is not purely a capacitor carries an inductance, and one that is not purely an
// inductor carries a capacitance. An element of any other kind therefore contributes two entries,
// L before C.
bool hasInductor(const LadderElement& element) { return element.kind != LadderElementKind::Capacitor; }
bool hasCapacitor(const LadderElement& element) { return element.kind != LadderElementKind::Inductor; }

// Only a resistor maps to Resistance; every other part kind is reported as Capacitance.
template <class AnyPart>
PartQuantity quantityOf(const AnyPart& part) {
    return part.kind == PartKind::Resistor ? PartQuantity::Resistance : PartQuantity::Capacitance;
}

}  // namespace

std::vector<double> partValues(const Ladder& ladder) {
    std::vector<double> values;
    for (const LadderElement& element : ladder.elements) {
        if (hasInductor(element)) values.push_back(element.inductanceHenry);
        if (hasCapacitor(element)) values.push_back(element.capacitanceFarad);
    }
    return values;
}

std::vector<double> partValues(const SallenKeyChain& chain) {
    std::vector<double> values;
    // Each position gives two values, solved then common, so a chain of 3 positions yields 6
    // entries.
    for (const ChainPosition& position : chain.positions) {
        values.push_back(position.solved.value);
        values.push_back(position.common.value);
    }
    return values;
}

std::vector<PartQuantity> partQuantities(const Ladder& ladder) {
    std::vector<PartQuantity> quantities;
    for (const LadderElement& element : ladder.elements) {
        if (hasInductor(element)) quantities.push_back(PartQuantity::Inductance);
        if (hasCapacitor(element)) quantities.push_back(PartQuantity::Capacitance);
    }
    return quantities;
}

std::vector<PartQuantity> partQuantities(const SallenKeyChain& chain) {
    std::vector<PartQuantity> quantities;
    for (const ChainPosition& position : chain.positions) {
        quantities.push_back(quantityOf(position.solved));
        quantities.push_back(quantityOf(position.common));
    }
    return quantities;
}

// Reads `values` in the order partValues produced them. It must hold at least that many entries,
// because the reads do not check its end; any extra entries are left unread.
void setPartValues(Ladder& ladder, std::span<const double> values) {
    auto value = values.begin();
    for (LadderElement& element : ladder.elements) {
        if (hasInductor(element)) element.inductanceHenry = *value++;
        if (hasCapacitor(element)) element.capacitanceFarad = *value++;
    }
}

// Consumes two entries per position, in the same solved-then-common order as partValues.
void setPartValues(SallenKeyChain& chain, std::span<const double> values) {
    auto value = values.begin();
    for (ChainPosition& position : chain.positions) {
        position.solved.value = *value++;
        position.common.value = *value++;
    }
}

std::vector<double> partValues(const ActiveCascade& cascade) {
    std::vector<double> values;
    for (const ActiveSection& section : cascade.sections)
        for (const SectionPart& part : section.parts) values.push_back(part.value);
    return values;
}

std::vector<PartQuantity> partQuantities(const ActiveCascade& cascade) {
    std::vector<PartQuantity> quantities;
    for (const ActiveSection& section : cascade.sections)
        for (const SectionPart& part : section.parts) quantities.push_back(quantityOf(part));
    return quantities;
}

// Consumes one entry per part, section by section, matching partValues for the cascade.
void setPartValues(ActiveCascade& cascade, std::span<const double> values) {
    auto value = values.begin();
    for (ActiveSection& section : cascade.sections)
        for (SectionPart& part : section.parts) part.value = *value++;
}

}  // namespace varnel::filter
