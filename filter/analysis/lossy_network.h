#pragma once
// The lossy ladder reduced to what its response needs, walked like the
// lossless one (network_evaluation.h) but with complex arms: from the load
// back to the source, the source voltage that drives 1 A into the load.
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "varnel/filter/analysis/lossy_parts.h"
#include "varnel/filter/analysis/network_evaluation.h"

namespace varnel::filter {

// One piece of an arm: an inductor, a capacitor or an LC resonator with
// the losses of its parts.
struct LossyPiece {
    LadderElementKind kind = LadderElementKind::Inductor;
    double inductanceHenry = 0;
    double capacitanceFarad = 0;
    ElementLoss loss;
};

// An arm of one piece, or of two resonators joined in series or in parallel.
struct LossyBranch {
    Arm arm = Arm::Series;
    Joining joining = Joining::Single;
    std::vector<LossyPiece> pieces;
};

struct LossyLadderNetwork {
    double sourceOhm = 0;
    double loadOhm = 0;
    std::vector<LossyBranch> branches;  // from the load to the source
};

// The pieces of one arm follow each other with the same index; the storage
// of `network` is reused when its size fits.
inline void fillNetwork(const LossyLadder& lossy, LossyLadderNetwork& network) {
    network.sourceOhm = lossy.ladder.sourceOhm;
    network.loadOhm = lossy.ladder.loadOhm;
    const auto& elements = lossy.ladder.elements;
    std::size_t count = 0;
    for (std::size_t k = elements.size(); k-- > 0;) {
        const LadderElement& element = elements[k];
        const bool sameArm = k + 1 < elements.size() && elements[k + 1].index == element.index;
        if (!sameArm) {
            if (count == network.branches.size()) network.branches.emplace_back();
            LossyBranch& branch = network.branches[count++];
            branch.arm = element.arm;
            branch.joining = element.joining;
            branch.pieces.clear();
        }
        network.branches[count - 1].pieces.push_back(
            {element.kind, element.inductanceHenry, element.capacitanceFarad, lossy.losses[k]});
    }
    network.branches.resize(count);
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

// The lossy inductor j omega L + omega L tan(delta) + RL, the lossy
// capacitor 1 / (j omega C + omega C tan(delta) + GC) + RC; a resonator as
// the two in series or in parallel; an arm as its pieces joined.
inline Complex impedanceOf(const LossyPiece& piece, double omega) {
    const ElementLoss& loss = piece.loss;
    const double inductive = omega * piece.inductanceHenry;
    const double capacitive = omega * piece.capacitanceFarad;
    const Complex inductor(loss.inductorSeriesOhm + inductive * loss.inductorLossTangent, inductive);
    const Complex capacitor =
        1.0 / Complex(loss.capacitorParallelSiemens + capacitive * loss.capacitorLossTangent, capacitive) +
        loss.capacitorSeriesOhm;
    switch (piece.kind) {
        case LadderElementKind::Inductor: return inductor;
        case LadderElementKind::Capacitor: return capacitor;
        case LadderElementKind::SeriesResonator: return inductor + capacitor;
        case LadderElementKind::ParallelResonator: return 1.0 / (1.0 / inductor + 1.0 / capacitor);
    }
    return {};
}

inline Complex impedanceOf(const LossyBranch& branch, double omega) {
    if (branch.joining == Joining::Single) return impedanceOf(branch.pieces.front(), omega);
    Complex sum = 0;
    for (const LossyPiece& piece : branch.pieces) {
        const Complex z = impedanceOf(piece, omega);
        sum += branch.joining == Joining::Series ? z : 1.0 / z;
    }
    return branch.joining == Joining::Series ? sum : 1.0 / sum;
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

inline PhasorBlock phasorBlock(const LossyLadderNetwork& network, const AngularFrequency* w) {
    PhasorBlock d;
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) d[k] = denominatorOf(network, w[k].radPerS);
    return d;
}

inline double powerScaleOf(const LossyLadderNetwork& network) {
    return 1 / (4 * network.sourceOhm * network.loadOhm);
}

// |D / K|^2 at a block of frequencies, as lossPowerRatios of the lossless ladder.
inline LossBlock lossPowerRatios(const LossyLadderNetwork& network, const AngularFrequency* w) {
    LossBlock ratio;
    const double scale = powerScaleOf(network);
    for (std::size_t k = 0; k < kFrequencyBlock; ++k) ratio[k] = std::norm(denominatorOf(network, w[k].radPerS)) * scale;
    return ratio;
}

// The resonances of the parts' lossless values: losses only move the
// transmission zeros off the axis and widen every dip, so these are near.
inline void criticalHz(const LossyLadderNetwork& network, std::vector<double>& hz) {
    for (const LossyBranch& branch : network.branches)
        for (const LossyPiece& piece : branch.pieces)
            if (piece.inductanceHenry > 0 && piece.capacitanceFarad > 0)
                hz.push_back(1 / (2 * std::numbers::pi * std::sqrt(piece.inductanceHenry * piece.capacitanceFarad)));
}

}  // namespace varnel::filter
