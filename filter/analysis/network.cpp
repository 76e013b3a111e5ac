#include "varnel/filter/analysis/network.h"

#include <algorithm>
#include <iterator>
#include <numbers>

namespace varnel::filter {

namespace {

// Z = j omega L, Z = 1 / (j omega C), and a series LC as j (omega L - 1 / (omega C)).
Reactance impedanceOf(const LadderElement& element) {
    const double l = element.inductanceHenry;
    const double c = element.capacitanceFarad;
    switch (element.kind) {
        case LadderElementKind::Inductor: return {l, 0, false};
        case LadderElementKind::Capacitor: return {0, 1 / c, false};
        case LadderElementKind::SeriesResonator: return {l, 1 / c, false};
        case LadderElementKind::ParallelResonator: return {c, 1 / l, true};
    }
    return {};
}

// Y = 1 / Z: a parallel LC is j (omega C - 1 / (omega L)).
Reactance admittanceOf(const LadderElement& element) {
    const double l = element.inductanceHenry;
    const double c = element.capacitanceFarad;
    switch (element.kind) {
        case LadderElementKind::Inductor: return {0, 1 / l, false};
        case LadderElementKind::Capacitor: return {c, 0, false};
        case LadderElementKind::SeriesResonator: return {l, 1 / c, true};
        case LadderElementKind::ParallelResonator: return {c, 1 / l, false};
    }
    return {};
}

double valueOf(const ChainPosition& position, PartKind kind) {
    return position.solved.kind == kind ? position.solved.value : position.common.value;
}

// Low-pass: series resistor, capacitor to ground or to the output. The
// high-pass swaps them: series capacitor, resistor to ground or output.
ChainStep stepOf(const ChainPosition& position, Response response, bool shuntToOutput) {
    const double ohm = valueOf(position, PartKind::Resistor);
    const double farad = valueOf(position, PartKind::Capacitor);
    ChainStep step;
    step.shuntToOutput = shuntToOutput;
    if (response == Response::HighPass) {
        step.seriesImpedance.reactance = {0, 1 / farad, false};
        step.shuntAdmittance.real = 1 / ohm;
    } else {
        step.seriesImpedance.real = ohm;
        step.shuntAdmittance.reactance = {farad, 0, false};
    }
    return step;
}

const ChainPosition& positionAt(const SallenKeyChain& chain, int index) {
    return *std::find_if(chain.positions.begin(), chain.positions.end(),
                         [index](const ChainPosition& position) { return position.index == index; });
}

}  // namespace

AngularFrequency angularFrequency(double frequencyHz) {
    const double radPerS = 2 * std::numbers::pi * frequencyHz;
    return {radPerS, 1 / radPerS};
}

// The pieces of one arm follow each other with the same index.
void fillNetwork(const Ladder& ladder, LadderNetwork& network) {
    network.sourceOhm = ladder.sourceOhm;
    network.loadOhm = ladder.loadOhm;
    std::size_t count = 0;
    for (auto element = ladder.elements.rbegin(); element != ladder.elements.rend(); ++element) {
        if (count == network.branches.size()) network.branches.emplace_back();
        LadderBranch& branch = network.branches[count++];
        branch.arm = element->arm;
        branch.joining = element->joining;
        branch.pieces.clear();
        if (element->joining == Joining::Single) {
            branch.reactance = element->arm == Arm::Series ? impedanceOf(*element) : admittanceOf(*element);
            continue;
        }
        const int index = element->index;
        branch.pieces.push_back(impedanceOf(*element));
        while (std::next(element) != ladder.elements.rend() && std::next(element)->index == index) {
            ++element;
            branch.pieces.push_back(impedanceOf(*element));
        }
    }
    network.branches.resize(count);
}

LadderNetwork networkOf(const Ladder& ladder) {
    LadderNetwork network;
    fillNetwork(ladder, network);
    return network;
}

// Section positions a, a + 1, a + 2 count from the amplifier input back to
// the section input; the middle node (a + 1) feeds back from the output.
void fillNetwork(const SallenKeyChain& chain, ChainNetwork& network) {
    network.gain = chain.gain;
    network.sections.resize(chain.sections.size());
    auto target = network.sections.begin();
    for (const SallenKeySection& section : chain.sections) {
        target->stepCount = section.order;
        for (int step = 0; step < section.order; ++step) {
            const ChainPosition& position = positionAt(chain, section.firstPosition + step);
            target->steps[step] = stepOf(position, chain.response, step == 1);
        }
        ++target;
    }
}

ChainNetwork networkOf(const SallenKeyChain& chain) {
    ChainNetwork network;
    fillNetwork(chain, network);
    return network;
}

}  // namespace varnel::filter
