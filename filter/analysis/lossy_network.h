#pragma once
// The lossy ladder reduced to what its response needs, walked like the
// lossless one (network_evaluation.h) but with complex arms: from the load
// back to the source, the source voltage that drives 1 A into the load.
#include <complex>
#include <vector>

#include "filter/analysis/lossy_parts.h"
#include "filter/analysis/network_evaluation.h"

namespace varnel::filter {

struct LossyBranch {
    Arm arm = Arm::Series;
    LadderElementKind kind = LadderElementKind::Inductor;
    double inductanceHenry = 0;
    double capacitanceFarad = 0;
    ElementLoss loss;
};

struct LossyLadderNetwork {
    double sourceOhm = 0;
    double loadOhm = 0;
    std::vector<LossyBranch> branches;  // from the load to the source
};

inline void fillNetwork(const LossyLadder& lossy, LossyLadderNetwork& network) {
    network.sourceOhm = lossy.ladder.sourceOhm;
    network.loadOhm = lossy.ladder.loadOhm;
    const std::size_t count = lossy.ladder.elements.size();
    network.branches.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const LadderElement& element = lossy.ladder.elements[count - 1 - k];
        network.branches[k] = {element.arm, element.kind, element.inductanceHenry, element.capacitanceFarad,
                               lossy.losses[count - 1 - k]};
    }
}

// As for the lossless ladder (scheme_grid.h): its order is its number of
// arms, and its loss is taken from the power the source can give, so that
// the parts' dissipation counts against the scheme.
inline int orderOf(const LossyLadderNetwork& network) { return static_cast<int>(network.branches.size()); }
constexpr bool lossFromPeakGain(const LossyLadderNetwork&) { return false; }

inline LossyLadderNetwork networkOf(const LossyLadder& lossy) {
    LossyLadderNetwork network;
    fillNetwork(lossy, network);
    return network;
}

// The element as an impedance: the lossy inductor RL + j omega L, the lossy
// capacitor 1 / (GC + j omega C), in series or in parallel as the element
// joins them.
inline Complex impedanceOf(const LossyBranch& branch, double omega) {
    const Complex inductor(branch.loss.inductorSeriesOhm, omega * branch.inductanceHenry);
    const Complex capacitorAdmittance(branch.loss.capacitorParallelSiemens, omega * branch.capacitanceFarad);
    switch (branch.kind) {
        case LadderElementKind::Inductor: return inductor;
        case LadderElementKind::Capacitor: return 1.0 / capacitorAdmittance;
        case LadderElementKind::SeriesResonator: return inductor + 1.0 / capacitorAdmittance;
        case LadderElementKind::ParallelResonator: return 1.0 / (1.0 / inductor + capacitorAdmittance);
    }
    return {};
}

inline Complex denominatorOf(const LossyLadderNetwork& network, double omega) {
    Complex voltage = network.loadOhm;
    Complex current = 1;
    for (const LossyBranch& branch : network.branches) {
        const Complex z = impedanceOf(branch, omega);
        if (branch.arm == Arm::Series) voltage += z * current;
        else current += voltage / z;
    }
    return voltage + network.sourceOhm * current;
}

// |D / K|^2 at a block of frequencies, as lossPowerRatios of the lossless ladder.
inline LossBlock lossPowerRatios(const LossyLadderNetwork& network, const AngularFrequency* w) {
    LossBlock ratio;
    const double scale = 1 / (4 * network.sourceOhm * network.loadOhm);
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) ratio[k] = std::norm(denominatorOf(network, w[k].radPerS)) * scale;
    return ratio;
}

}  // namespace varnel::filter
