#include "designer/passive/load_adaptation.h"

#include <cmath>

namespace varnel {

void DeriveLoadAndAdapt(DesignState& state) {
    PassiveDesignState& passive = state.passive;
    const int n = state.order;
    passive.loadImpedance = passive.sourceImpedance;
    if (state.approximation == 'C') {
        // g[n+1] is a resistance behind a shunt capacitor (T, even order) and
        // a conductance behind a series inductor (Pi, even order).
        const Real termination = state.g[n + 1];
        if (passive.configuration == 'P') {
            passive.loadImpedance = passive.sourceImpedance / termination;
        } else {
            passive.loadImpedance = passive.sourceImpedance * termination;
        }
        return;
    }
    // Scaling every element by eps^(1/n) moves the edge of |H|^2 =
    // 1 / (1 + eps^2 w^2n) from 3 dB to 10 log(1 + eps^2).
    const Real epsilon = std::sqrt(state.passAttenuation - 1);
    const Real factor = std::exp((1.0 / n) * std::log(epsilon));
    for (int i = 1; i <= n; ++i) {
        state.g[i] *= factor;
    }
}

bool ReportsOutputImpedance(const DesignState& state) {
    return state.approximation == 'C' || state.order % 2 == 0;
}

}  // namespace varnel
