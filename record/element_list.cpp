#include "record/element_list.h"

namespace varnel::record {
namespace {

using filter::LadderElementKind;

Placement armPlacement(filter::Arm arm) {
    return arm == filter::Arm::Series ? Placement::SeriesArm : Placement::ShuntArm;
}

Resonator resonatorOf(LadderElementKind kind) {
    switch (kind) {
        case LadderElementKind::SeriesResonator: return Resonator::Series;
        case LadderElementKind::ParallelResonator: return Resonator::Parallel;
        default: return Resonator::None;
    }
}

ElementKind kindOf(filter::PartKind kind) {
    return kind == filter::PartKind::Resistor ? ElementKind::Resistor : ElementKind::Capacitor;
}

const filter::SallenKeySection& sectionOf(const filter::SallenKeyChain& chain, int number) {
    for (const auto& section : chain.sections)
        if (section.number == number) return section;
    return chain.sections.front();
}

}  // namespace

std::string NamedElement::designator() const {
    std::string name = letterOf(kind) + std::to_string(index);
    if (piece != 0) name += piece;
    return name;
}

char letterOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Inductor: return 'L';
        case ElementKind::Capacitor: return 'C';
        default: return 'R';
    }
}

const char* baseUnitOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Inductor: return "H";
        case ElementKind::Capacitor: return "F";
        default: return "ohm";
    }
}

const char* nameOf(ElementKind kind) {
    switch (kind) {
        case ElementKind::Inductor: return "inductor";
        case ElementKind::Capacitor: return "capacitor";
        default: return "resistor";
    }
}

Placement placementInSection(const filter::SallenKeySection& section, int position, bool seriesPart) {
    if (seriesPart) return Placement::SectionSeries;
    return position == section.firstPosition + 1 ? Placement::SectionFeedback : Placement::SectionGround;
}

std::vector<NamedElement> namedElements(const filter::Ladder& ladder) {
    std::vector<NamedElement> elements;
    char piece = 'a';
    for (std::size_t k = 0; k < ladder.elements.size(); ++k) {
        const auto& element = ladder.elements[k];
        NamedElement named;
        named.index = element.index;
        named.placement = armPlacement(element.arm);
        named.resonator = resonatorOf(element.kind);
        named.joining = element.joining;
        const bool firstOfArm = k == 0 || ladder.elements[k - 1].index != element.index;
        piece = firstOfArm ? 'a' : static_cast<char>(piece + 1);
        if (element.joining != filter::Joining::Single) named.piece = piece;
        if (element.kind != LadderElementKind::Capacitor) {
            named.kind = ElementKind::Inductor;
            named.value = element.inductanceHenry;
            elements.push_back(named);
        }
        if (element.kind != LadderElementKind::Inductor) {
            named.kind = ElementKind::Capacitor;
            named.value = element.capacitanceFarad;
            elements.push_back(named);
        }
    }
    return elements;
}

std::vector<NamedElement> namedElements(const filter::SallenKeyChain& chain) {
    const bool lowPass = chain.response == filter::Response::LowPass;
    std::vector<NamedElement> elements;
    for (const auto& position : chain.positions) {
        const auto& section = sectionOf(chain, position.section);
        for (const filter::Part* part : {&position.solved, &position.common}) {
            NamedElement named;
            named.kind = kindOf(part->kind);
            named.index = position.index;
            named.value = part->value;
            named.section = position.section;
            named.common = part == &position.common;
            const bool series = (part->kind == filter::PartKind::Resistor) == lowPass;
            named.placement = placementInSection(section, position.index, series);
            elements.push_back(named);
        }
    }
    return elements;
}

}  // namespace varnel::record
