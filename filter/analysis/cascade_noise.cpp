#include "varnel/filter/analysis/cascade_noise.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "varnel/filter/analysis/cascade_network.h"

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

constexpr double kFourKT = 4 * kBoltzmannJoulePerKelvin * kNoiseKelvin;

// The section's modified nodal matrix as solveSection (cascade_network.cpp)
// builds it: unknowns the voltages of nodes 2 .. nodeCount - 1, then one
// output current per op-amp; rows the KCL of those nodes (injected currents
// on the right), then one equation per op-amp.
struct SectionMatrix {
    int nodes = 0;
    int size = 0;
    std::vector<Complex> m;  // row-major, size x size
    Complex& at(int row, int col) { return m[static_cast<std::size_t>(row * size + col)]; }
};

SectionMatrix matrixOf(const ActiveSection& section, Complex s, double gbwHz, Complex amplifierGain) {
    SectionMatrix a;
    a.nodes = section.nodeCount - 2;
    a.size = a.nodes + static_cast<int>(section.amplifiers.size());
    a.m.assign(static_cast<std::size_t>(a.size * a.size), 0.0);
    auto add = [&](int row, int node, Complex value) {
        if (node >= 2) a.at(row, node - 2) += value;
    };
    for (const SectionPart& part : section.parts) {
        const Complex y = part.kind == PartKind::Resistor ? Complex(1 / part.value) : s * part.value;
        if (part.from >= 2) {
            add(part.from - 2, part.from, y);
            add(part.from - 2, part.to, -y);
        }
        if (part.to >= 2) {
            add(part.to - 2, part.to, y);
            add(part.to - 2, part.from, -y);
        }
    }
    for (std::size_t k = 0; k < section.amplifiers.size(); ++k) {
        const SectionAmplifier& amplifier = section.amplifiers[k];
        const int current = a.nodes + static_cast<int>(k);
        a.at(amplifier.output - 2, current) -= 1.0;
        if (gbwHz > 0) {
            add(current, amplifier.output, 1.0);
            add(current, amplifier.plus, -amplifierGain);
            add(current, amplifier.minus, amplifierGain);
        } else {
            add(current, amplifier.plus, 1.0);
            add(current, amplifier.minus, -1.0);
        }
    }
    return a;
}

// y with A^T y = e_row: y[r] is the section's output for a unit right-hand
// side in row r (the adjoint network), so one solution serves every source.
std::vector<Complex> adjointSolution(SectionMatrix a, int outputRow) {
    const int n = a.size;
    // Transpose in place, then eliminate with partial pivoting.
    for (int r = 0; r < n; ++r)
        for (int c = r + 1; c < n; ++c) std::swap(a.at(r, c), a.at(c, r));
    std::vector<Complex> b(static_cast<std::size_t>(n), 0.0);
    b[static_cast<std::size_t>(outputRow)] = 1.0;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::abs(a.at(row, col)) > std::abs(a.at(pivot, col))) pivot = row;
        if (pivot != col) {
            for (int k = 0; k < n; ++k) std::swap(a.at(col, k), a.at(pivot, k));
            std::swap(b[static_cast<std::size_t>(col)], b[static_cast<std::size_t>(pivot)]);
        }
        for (int row = col + 1; row < n; ++row) {
            const Complex factor = a.at(row, col) / a.at(col, col);
            for (int k = col; k < n; ++k) a.at(row, k) -= factor * a.at(col, k);
            b[static_cast<std::size_t>(row)] -= factor * b[static_cast<std::size_t>(col)];
        }
    }
    std::vector<Complex> y(static_cast<std::size_t>(n));
    for (int row = n - 1; row >= 0; --row) {
        Complex sum = b[static_cast<std::size_t>(row)];
        for (int k = row + 1; k < n; ++k) sum -= a.at(row, k) * y[static_cast<std::size_t>(k)];
        y[static_cast<std::size_t>(row)] = sum / a.at(row, row);
    }
    return y;
}

// The noise powers one section delivers to its own output, by kind.
struct SectionNoise {
    double resistors = 0;
    double opAmpVoltage = 0;
    double opAmpCurrent = 0;
};

SectionNoise sectionNoise(const ActiveSection& section, Complex s, double gbwHz, const OpAmpNoise& opAmp) {
    const Complex gain =
        gbwHz > 0 ? kAmplifierDcGain / (1.0 + s * kAmplifierDcGain / (2 * std::numbers::pi * gbwHz)) : Complex(0);
    const SectionMatrix a = matrixOf(section, s, gbwHz, gain);
    const std::vector<Complex> y = adjointSolution(a, section.outputNode - 2);
    // A current injected into a node reaches the output as y of its row;
    // ground and the section's input (a source) take it all.
    auto toOutput = [&](int node) { return node >= 2 ? y[static_cast<std::size_t>(node - 2)] : Complex(0); };
    SectionNoise noise;
    for (const SectionPart& part : section.parts)
        if (part.kind == PartKind::Resistor)
            noise.resistors += std::norm(toOutput(part.from) - toOutput(part.to)) * kFourKT / part.value;
    const double en2 = opAmp.voltsPerRootHz * opAmp.voltsPerRootHz;
    const double in2 = opAmp.ampsPerRootHz * opAmp.ampsPerRootHz;
    for (std::size_t k = 0; k < section.amplifiers.size(); ++k) {
        const SectionAmplifier& amplifier = section.amplifiers[k];
        // The voltage noise adds to v+ in the op-amp's equation: A (v+ + en - v-)
        // or, ideal, v+ + en = v-.
        const Complex row = y[static_cast<std::size_t>(a.nodes) + k];
        noise.opAmpVoltage += std::norm(row * (gbwHz > 0 ? gain : Complex(1))) * en2;
        noise.opAmpCurrent += (std::norm(toOutput(amplifier.plus)) + std::norm(toOutput(amplifier.minus))) * in2;
    }
    return noise;
}

}  // namespace

NoisePower outputNoisePower(const ActiveCascade& cascade, const OpAmpNoise& opAmp, double hz) {
    const Complex s(0, 2 * std::numbers::pi * hz);
    NoisePower power;
    power.hz = hz;
    power.sections.assign(cascade.sections.size(), 0.0);
    // From the output back: every section's noise times the power gain of
    // the sections after it.
    double after = 1;
    for (std::size_t k = cascade.sections.size(); k-- > 0;) {
        const ActiveSection& section = cascade.sections[k];
        const SectionNoise noise = sectionNoise(section, s, cascade.gbwHz, opAmp);
        power.resistors += after * noise.resistors;
        power.opAmpVoltage += after * noise.opAmpVoltage;
        power.opAmpCurrent += after * noise.opAmpCurrent;
        power.sections[k] = after * (noise.resistors + noise.opAmpVoltage + noise.opAmpCurrent);
        after *= std::norm(solveSection(section, s, cascade.gbwHz));
    }
    power.total = power.resistors + power.opAmpVoltage + power.opAmpCurrent;
    return power;
}

std::vector<NoisePower> outputNoisePower(const ActiveCascade& cascade, const OpAmpNoise& opAmp,
                                         std::span<const double> hz) {
    std::vector<NoisePower> powers;
    powers.reserve(hz.size());
    for (const double f : hz) powers.push_back(outputNoisePower(cascade, opAmp, f));
    return powers;
}

namespace {

void accumulate(NoisePower& sum, const NoisePower& p, double weight) {
    sum.total += weight * p.total;
    sum.resistors += weight * p.resistors;
    sum.opAmpVoltage += weight * p.opAmpVoltage;
    sum.opAmpCurrent += weight * p.opAmpCurrent;
    for (std::size_t k = 0; k < sum.sections.size(); ++k) sum.sections[k] += weight * p.sections[k];
}

}  // namespace

NoisePower integratedNoisePower(const ActiveCascade& cascade, const OpAmpNoise& opAmp, double fromHz, double toHz) {
    constexpr double kPointsPerDecade = 2000;
    NoisePower sum;
    sum.sections.assign(cascade.sections.size(), 0.0);
    const double flatBelowHz = toHz * 1e-6;
    double lowHz = fromHz;
    if (fromHz < flatBelowHz) {
        // 0 .. flatBelowHz: the density there is the flat one of the lowest frequencies.
        accumulate(sum, outputNoisePower(cascade, opAmp, flatBelowHz), flatBelowHz - fromHz);
        lowHz = flatBelowHz;
    }
    if (!(toHz > lowHz)) return sum;
    // Simpson's rule in u = ln f: the integrand S(f) f.
    const double span = std::log(toHz / lowHz);
    int intervals = std::max(2, static_cast<int>(std::ceil(span / std::log(10.0) * kPointsPerDecade)));
    if (intervals % 2) ++intervals;
    const double h = span / intervals;
    for (int i = 0; i <= intervals; ++i) {
        const double f = i == intervals ? toHz : lowHz * std::exp(i * h);
        const double weight = (i == 0 || i == intervals ? 1.0 : (i % 2 ? 4.0 : 2.0)) * h / 3 * f;
        accumulate(sum, outputNoisePower(cascade, opAmp, f), weight);
    }
    return sum;
}

NoiseBand defaultNoiseBand(const Requirements& r) {
    const auto& f = r.edgeHz;
    switch (r.response) {
        case Response::LowPass:
            return {0, f[0]};
        case Response::HighPass:
            return {f[1], 10 * f[1]};
        case Response::BandPass:
            return {f[1], f[2]};
        default:
            return {0, 10 * f[3]};
    }
}

}  // namespace varnel::filter
