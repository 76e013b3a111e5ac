#include "varnel/filter/analysis/cascade_network.h"

#include <cmath>
#include <numbers>

namespace varnel::filter {

namespace {

using Complex = std::complex<double>;

Complex evaluate(const std::array<double, 3>& c, Complex s) { return (c[2] * s + c[1]) * s + c[0]; }

// Gaussian elimination with partial pivoting of a small dense system,
// row-major, the right-hand side as the last column.
// `determinant`, where given, receives the determinant of the system.
std::vector<Complex> solveDense(std::vector<Complex> m, int n, Complex* determinant = nullptr) {
    const int width = n + 1;
    Complex product = 1;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::abs(m[row * width + col]) > std::abs(m[pivot * width + col])) pivot = row;
        if (pivot != col) {
            for (int k = 0; k < width; ++k) std::swap(m[col * width + k], m[pivot * width + k]);
            product = -product;
        }
        product *= m[col * width + col];
        for (int row = col + 1; row < n; ++row) {
            const Complex factor = m[row * width + col] / m[col * width + col];
            for (int k = col; k < width; ++k) m[row * width + k] -= factor * m[col * width + k];
        }
    }
    std::vector<Complex> x(n);
    for (int row = n - 1; row >= 0; --row) {
        Complex sum = m[row * width + n];
        for (int k = row + 1; k < n; ++k) sum -= m[row * width + k] * x[k];
        x[row] = sum / m[row * width + row];
    }
    if (determinant) *determinant = product;
    return x;
}

}  // namespace

void fillNetwork(const ActiveCascade& cascade, CascadeNetwork& network) {
    network.sections.resize(cascade.sections.size());
    for (std::size_t k = 0; k < cascade.sections.size(); ++k) network.sections[k] = coefficientsOf(cascade.sections[k]);
    network.referenceGain = cascade.referenceGain;
    network.gbwHz = cascade.gbwHz;
    network.lowPassOrder = cascade.function.order;
    network.circuit = &cascade;
}

CascadeNetwork networkOf(const ActiveCascade& cascade) {
    CascadeNetwork network;
    fillNetwork(cascade, network);
    return network;
}

CapacitorLoss capacitorLossOf(const PartQuality& quality) {
    CapacitorLoss loss;
    loss.seriesOhm = quality.capacitorSeriesOhm;
    if (quality.capacitorQ && quality.fixedAtHz)
        loss.parallelSiemensPerFarad = 2 * std::numbers::pi * *quality.fixedAtHz / *quality.capacitorQ;
    else if (quality.capacitorQ)
        loss.lossTangent = 1 / *quality.capacitorQ;
    return loss;
}

void fillNetwork(const LossyCascade& lossy, CascadeNetwork& network) {
    fillNetwork(lossy.cascade, network);
    network.capacitorLoss = lossy.loss;
}

CascadeNetwork networkOf(const LossyCascade& lossy) {
    CascadeNetwork network;
    fillNetwork(lossy, network);
    return network;
}

// Unknowns: the voltages of nodes 2 .. nodeCount - 1, then one output
// current per op-amp. Node 1 is the source (1 V) and moves to the right-hand
// side. Each op-amp adds its output current to the KCL of its output node
// and the equation V_out = A (V+ - V-), or V+ = V- when ideal.
// Y = j omega C + omega C tan(delta) + G, in series with the ESR.
Complex capacitorAdmittance(double farad, Complex s, const CapacitorLoss& loss) {
    const double omega = s.imag();
    const Complex lossless = s * farad;
    if (!loss.any()) return lossless;
    const Complex y = lossless + omega * farad * loss.lossTangent + farad * loss.parallelSiemensPerFarad;
    return 1.0 / (1.0 / y + loss.seriesOhm);
}

namespace {

// The equations of one section: n unknowns, row-major with the source's
// column last. `scaledRows` writes an op-amp's equation as
// V_out / A(s) = V+ - V-, whose entries are polynomials in s.
struct SectionEquations {
    std::vector<Complex> matrix;
    int unknowns = 0;
    int output = 0;
};

SectionEquations sectionEquations(const ActiveSection& section, Complex s, double gbwHz, const CapacitorLoss& loss,
                                  bool scaledRows) {
    const int nodes = section.nodeCount - 2;
    const int n = nodes + static_cast<int>(section.amplifiers.size());
    const int width = n + 1;
    std::vector<Complex> m(static_cast<std::size_t>(n * width));
    auto unknown = [](int node) { return node - 2; };  // -1 ground, -1 - 1 source
    auto add = [&](int row, int node, Complex value) {
        if (node >= 2)
            m[row * width + unknown(node)] += value;
        else if (node == 1)
            m[row * width + n] -= value;  // times the source's 1 V, to the right-hand side
    };
    for (const SectionPart& part : section.parts) {
        const Complex y =
            part.kind == PartKind::Resistor ? Complex(1 / part.value) : capacitorAdmittance(part.value, s, loss);
        if (part.from >= 2) {
            add(unknown(part.from), part.from, y);
            add(unknown(part.from), part.to, -y);
        }
        if (part.to >= 2) {
            add(unknown(part.to), part.to, y);
            add(unknown(part.to), part.from, -y);
        }
    }
    const Complex gain =
        gbwHz > 0 ? kAmplifierDcGain / (1.0 + s * kAmplifierDcGain / (2 * std::numbers::pi * gbwHz)) : Complex(0);
    for (std::size_t a = 0; a < section.amplifiers.size(); ++a) {
        const SectionAmplifier& amplifier = section.amplifiers[a];
        const int current = nodes + static_cast<int>(a);
        m[unknown(amplifier.output) * width + current] -= 1.0;  // the current it drives into its output node
        if (gbwHz > 0 && scaledRows) {
            const Complex inverseGain = (1.0 + s * kAmplifierDcGain / (2 * std::numbers::pi * gbwHz)) / kAmplifierDcGain;
            add(current, amplifier.output, inverseGain);
            add(current, amplifier.plus, -1.0);
            add(current, amplifier.minus, 1.0);
        } else if (gbwHz > 0) {
            add(current, amplifier.output, 1.0);
            add(current, amplifier.plus, -gain);
            add(current, amplifier.minus, gain);
        } else {
            add(current, amplifier.plus, 1.0);
            add(current, amplifier.minus, -1.0);
        }
    }
    return {std::move(m), n, unknown(section.outputNode)};
}

}  // namespace

Complex solveSection(const ActiveSection& section, Complex s, double gbwHz, const CapacitorLoss& loss) {
    SectionEquations equations = sectionEquations(section, s, gbwHz, loss, false);
    return solveDense(std::move(equations.matrix), equations.unknowns)[equations.output];
}

SectionDeterminants sectionDeterminants(const ActiveSection& section, Complex s, double gbwHz) {
    SectionEquations equations = sectionEquations(section, s, gbwHz, {}, true);
    Complex determinant = 0;
    const Complex output = solveDense(std::move(equations.matrix), equations.unknowns, &determinant)[equations.output];
    return {output * determinant, determinant};
}

Complex cascadeTransferAt(const CascadeNetwork& network, Complex s) {
    Complex product = 1;
    if (solvedByNodes(network)) {
        for (const ActiveSection& section : network.circuit->sections)
            product *= solveSection(section, s, network.gbwHz, network.capacitorLoss);
        return product;
    }
    for (const SectionCoefficients& h : network.sections)
        product *= evaluate(h.numerator, s) / evaluate(h.denominator, s);
    return product;
}

}  // namespace varnel::filter
