#include "varnel/filter/active/active_sections.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace varnel::filter {

namespace {

constexpr double kTargetResistorOhm = 10e3;

// The smallest value of the series not below `value` (to a relative 1e-12,
// so that a value of the series is itself).
double seriesValueAtLeast(double value, Series series) {
    const double decade = std::floor(std::log10(value));
    for (int d = 0; d < 2; ++d) {
        const double scale = std::pow(10.0, decade + d);
        for (const double mantissa : seriesValues(series))
            if (mantissa * scale >= value * (1 - 1e-12)) return mantissa * scale;
    }
    return value;
}

SectionPart resistor(std::string name, int from, int to, double ohm) {
    return {PartKind::Resistor, std::move(name), from, to, ohm};
}

SectionPart capacitor(std::string name, int from, int to, double farad) {
    return {PartKind::Capacitor, std::move(name), from, to, farad};
}

// A gain K < 1 of a follower section by splitting its input part into a
// divider with the same Thevenin equivalent: the input resistor R becomes
// R / K from the input and R / (1 - K) to ground; the input capacitor C
// becomes K C from the input and (1 - K) C to ground.
void addInputDivider(ActiveSection& s, double gain, int node) {
    if (gain >= 1) return;
    const double value = s.parts[0].value;
    if (s.parts[0].kind == PartKind::Resistor) {
        s.parts[0].value = value / gain;
        s.parts.push_back(resistor("R3", node, 0, value / (1 - gain)));
    } else {
        s.parts[0].value = value * gain;
        s.parts.push_back(capacitor("C3", node, 0, value * (1 - gain)));
    }
}

// The input part's Thevenin value and the divider's ratio (see addInputDivider).
struct InputDivider {
    double value = 0;
    double ratio = 1;
};

InputDivider inputDivider(const ActiveSection& s, std::size_t dividerIndex) {
    const SectionPart& input = s.parts[0];
    if (s.parts.size() <= dividerIndex) return {input.value, 1};
    const double other = s.parts[dividerIndex].value;
    if (input.kind == PartKind::Resistor)
        return {input.value * other / (input.value + other), other / (input.value + other)};
    return {input.value + other, input.value / (input.value + other)};
}

bool isHighPass(SectionShape shape) {
    return shape == SectionShape::HighPass || shape == SectionShape::FirstOrderHighPass;
}

// Gain 1, or K < 1 with an input divider. Nodes 1 in, 2 the middle node, 4 the non-inverting input,
// 3 the follower's output.
// Low-pass (TI SLOA024 / Analog Devices MT-222): C2 to ground = C,
// C1 from the middle node to the output >= 4 Q^2 C2, then R1 + R2 = 1 / (w0 Q C2)
// and R1 R2 = 1 / (w0^2 C1 C2). High-pass: C1 = C2 = C, R2 = 2 Q / (w0 C) to
// ground, R1 = 1 / (2 Q w0 C) to the output.
ActiveSection sallenKeyUnity(const SectionTarget& t, double c, Series series, double spreadQ) {
    ActiveSection s;
    s.nodeCount = 5;
    s.outputNode = 3;
    s.amplifiers = {{4, 3, 3}};
    const double w0 = t.poleRadPerS;
    if (t.shape == SectionShape::HighPass) {
        s.parts = {capacitor("C1", 1, 2, c), capacitor("C2", 2, 4, c), resistor("R1", 2, 3, 1 / (2 * t.q * w0 * c)),
                   resistor("R2", 4, 0, 2 * t.q / (w0 * c))};
        addInputDivider(s, t.gain, 2);
        return s;
    }
    const double c1 = seriesValueAtLeast(4 * spreadQ * spreadQ * c, series);
    const double sum = 1 / (w0 * t.q * c);
    const double product = 1 / (w0 * w0 * c1 * c);
    const double root = std::sqrt(std::max(0.0, sum * sum - 4 * product));
    s.parts = {resistor("R1", 1, 2, (sum + root) / 2), resistor("R2", 2, 4, (sum - root) / 2),
               capacitor("C1", 2, 3, c1), capacitor("C2", 4, 0, c)};
    addInputDivider(s, t.gain, 2);
    return s;
}

// Equal R and C: w0 = 1 / (R C), Q = 1 / (3 - K), K = 1 + RF / RG
// (Sallen and Key's equal-component design). RG is fixed at 10 kOhm.
ActiveSection sallenKeyEqual(const SectionTarget& t, double c) {
    ActiveSection s;
    s.outputNode = 3;
    const double r = 1 / (t.poleRadPerS * c);
    const double gain = 3 - 1 / t.q;
    if (t.shape == SectionShape::HighPass) {
        s.parts = {capacitor("C1", 1, 2, c), capacitor("C2", 2, 4, c), resistor("R1", 2, 3, r),
                   resistor("R2", 4, 0, r)};
    } else {
        s.parts = {resistor("R1", 1, 2, r), resistor("R2", 2, 4, r), capacitor("C1", 2, 3, c),
                   capacitor("C2", 4, 0, c)};
    }
    s.parts.push_back(resistor("RF", 5, 3, (gain - 1) * kTargetResistorOhm));
    s.parts.push_back(resistor("RG", 5, 0, kTargetResistorOhm));
    s.nodeCount = 6;
    s.amplifiers = {{4, 5, 3}};
    return s;
}

// Inverting multiple feedback, nodes 1 in, 2 the summing node A, 3 the
// op-amp's inverting input, 4 the output.
// Low-pass (TI SLOA049): R1 in-A, C1 A-ground, R2 A-out, R3 A-inv, C2 inv-out;
// K = R2 / R1, C1 >= 4 Q^2 (1 + K) C2, G2 from (1 + K) G2^2 - (w0 C1 / Q) G2
// + w0^2 C1 C2 = 0 (the larger root), G3 = w0^2 C1 C2 / G2, G1 = K G2.
// High-pass: C1 in-A (= K C), R1 A-ground, C2 A-out, C3 A-inv, R2 inv-out, C2 = C3 = C:
// R2 = Q (K + 2) / (w0 C), R1 = 1 / (w0 C Q (K + 2)).
// Band-pass: R1 in-A, R2 A-ground, C1 A-out, C2 A-inv, R3 inv-out, C1 = C2 = C:
// R3 = 2 Q / (w0 C), R1 = R3 / (2 K), R2 = Q / (w0 C (2 Q^2 - K)).
ActiveSection multipleFeedback(const SectionTarget& t, double c, Series series, double spreadQ) {
    ActiveSection s;
    s.nodeCount = 5;
    s.outputNode = 4;
    s.amplifiers = {{0, 3, 4}};
    const double w0 = t.poleRadPerS;
    const double q = t.q;
    const double k = t.gain;
    if (t.shape == SectionShape::LowPass) {
        const double c1 = seriesValueAtLeast(4 * spreadQ * spreadQ * (1 + k) * c, series);
        const double b = w0 * c1 / q;
        const double g2 = (b + std::sqrt(std::max(0.0, b * b - 4 * (1 + k) * w0 * w0 * c1 * c))) / (2 * (1 + k));
        const double g3 = w0 * w0 * c1 * c / g2;
        s.parts = {resistor("R1", 1, 2, 1 / (k * g2)), capacitor("C1", 2, 0, c1), resistor("R2", 2, 4, 1 / g2),
                   resistor("R3", 2, 3, 1 / g3), capacitor("C2", 3, 4, c)};
    } else if (t.shape == SectionShape::HighPass) {
        s.parts = {capacitor("C1", 1, 2, k * c), resistor("R1", 2, 0, 1 / (w0 * c * q * (k + 2))),
                   capacitor("C2", 2, 4, c), capacitor("C3", 2, 3, c), resistor("R2", 3, 4, q * (k + 2) / (w0 * c))};
    } else {
        const double r3 = 2 * q / (w0 * c);
        s.parts = {resistor("R1", 1, 2, r3 / (2 * k)), resistor("R2", 2, 0, q / (w0 * c * (2 * q * q - k))),
                   capacitor("C1", 2, 4, c), capacitor("C2", 2, 3, c), resistor("R3", 3, 4, r3)};
    }
    return s;
}

// Tow-Thomas with feed-forward (after Sedra and Smith): op-amp 1 a lossy
// integrator (C1 and RQ from its input N1 = node 2 to its output = node 3),
// op-amp 2 an inverter (R2 from node 3 to N2 = node 4, R3 from N2 to node 5),
// op-amp 3 an integrator (R4 from node 5 to N3 = node 6, C2 to its output
// node 7), R1 from node 7 back to N1. The input enters through Ca and Ra
// into N1 and through Rb into N2; the output is op-amp 1's:
//   H = -(Ca/C1 s^2 + Ga/C1 s + R3 Gb / (R1 R4 C1 C2)) / (s^2 + s / (RQ C1) + R3 / (R1 R2 R4 C1 C2)).
// With R = 1 / (w0 C) everywhere, RQ = Q R: Ca = K_2 C for the s^2 term,
// Ra = 1 / (K_1 C) for the s term and Rb = R w0^2 / K_0 for the constant.
ActiveSection towThomas(const SectionTarget& t, double c) {
    ActiveSection s;
    s.nodeCount = 8;
    s.outputNode = 3;
    s.amplifiers = {{0, 2, 3}, {0, 4, 5}, {0, 6, 7}};
    const double w0 = t.poleRadPerS;
    const double r = 1 / (w0 * c);
    const double k = t.gain;
    s.parts = {capacitor("C1", 2, 3, c), resistor("RQ", 2, 3, t.q * r), resistor("R1", 7, 2, r),
               resistor("R2", 3, 4, r),  resistor("R3", 4, 5, r),       resistor("R4", 5, 6, r),
               capacitor("C2", 6, 7, c)};
    switch (t.shape) {
        case SectionShape::LowPass:
            s.parts.push_back(resistor("Rb", 1, 4, r / k));
            break;
        case SectionShape::HighPass:
            s.parts.push_back(capacitor("Ca", 1, 2, k * c));
            break;
        case SectionShape::BandPass:
            s.parts.push_back(resistor("Ra", 1, 2, t.q * r / k));
            break;
        default:
            s.parts.push_back(capacitor("Ca", 1, 2, k * c));
            s.parts.push_back(resistor("Rb", 1, 4, r * w0 * w0 / (k * t.zeroRadPerS * t.zeroRadPerS)));
            break;
    }
    return s;
}

// Gain 1, or K < 1 with an input divider. R in series and C across (low-pass), or C in series and R across
// (high-pass), R = 1 / (w0 C), then a follower: nodes 1 in, 2 the divider, 3 out.
ActiveSection firstOrder(const SectionTarget& t, double c) {
    ActiveSection s;
    s.nodeCount = 4;
    s.outputNode = 3;
    s.amplifiers = {{2, 3, 3}};
    const double r = 1 / (t.poleRadPerS * c);
    if (isHighPass(t.shape))
        s.parts = {capacitor("C1", 1, 2, c), resistor("R1", 2, 0, r)};
    else
        s.parts = {resistor("R1", 1, 2, r), capacitor("C1", 2, 0, c)};
    addInputDivider(s, t.gain, 2);
    return s;
}

double valueOf(const ActiveSection& s, std::size_t index) { return s.parts[index].value; }

// Sallen-Key with gain K = 1 + RF / RG (unity: no RF, RG):
// low-pass  H = K / (R1 R2 C1 C2 s^2 + (R1 C2 + R2 C2 + R1 C1 (1 - K)) s + 1),
// high-pass H = K s^2 / (s^2 + ((1 - K) / (R1 C1) + 1 / (R2 C2) + 1 / (R2 C1)) s + 1 / (R1 R2 C1 C2)).
SectionCoefficients sallenKeyCoefficients(const ActiveSection& s) {
    const bool equal = s.topology == SectionTopology::SallenKeyEqual;
    const double k = equal ? 1 + valueOf(s, 4) / valueOf(s, 5) : 1;
    const InputDivider input = equal ? InputDivider{valueOf(s, 0), 1} : inputDivider(s, 4);
    SectionCoefficients h;
    if (s.target.shape == SectionShape::HighPass) {
        const double c1 = input.value, c2 = valueOf(s, 1), r1 = valueOf(s, 2), r2 = valueOf(s, 3);
        h.numerator = {0, 0, k * input.ratio};
        h.denominator = {1 / (r1 * r2 * c1 * c2), (1 - k) / (r1 * c1) + 1 / (r2 * c2) + 1 / (r2 * c1), 1};
    } else {
        const double r1 = input.value, r2 = valueOf(s, 1), c1 = valueOf(s, 2), c2 = valueOf(s, 3);
        h.numerator = {k * input.ratio, 0, 0};
        h.denominator = {1, r1 * c2 + r2 * c2 + r1 * c1 * (1 - k), r1 * r2 * c1 * c2};
    }
    return h;
}

// The node equations of the two inverting nodes (see multipleFeedback):
// low-pass  H = -G1 G3 / (C1 C2 s^2 + C2 (G1 + G2 + G3) s + G2 G3),
// high-pass H = -C1 C3 R2 s^2 / (C2 C3 R2 s^2 + (C1 + C2 + C3) s + G1),
// band-pass H = -G1 C2 R3 s / (C1 C2 R3 s^2 + (C1 + C2) s + G1 + G2).
SectionCoefficients multipleFeedbackCoefficients(const ActiveSection& s) {
    SectionCoefficients h;
    if (s.target.shape == SectionShape::LowPass) {
        const double g1 = 1 / valueOf(s, 0), c1 = valueOf(s, 1), g2 = 1 / valueOf(s, 2), g3 = 1 / valueOf(s, 3),
                     c2 = valueOf(s, 4);
        h.numerator = {-g1 * g3, 0, 0};
        h.denominator = {g2 * g3, c2 * (g1 + g2 + g3), c1 * c2};
    } else if (s.target.shape == SectionShape::HighPass) {
        const double c1 = valueOf(s, 0), g1 = 1 / valueOf(s, 1), c2 = valueOf(s, 2), c3 = valueOf(s, 3),
                     r2 = valueOf(s, 4);
        h.numerator = {0, 0, -c1 * c3 * r2};
        h.denominator = {g1, c1 + c2 + c3, c2 * c3 * r2};
    } else {
        const double g1 = 1 / valueOf(s, 0), g2 = 1 / valueOf(s, 1), c1 = valueOf(s, 2), c2 = valueOf(s, 3),
                     r3 = valueOf(s, 4);
        h.numerator = {0, -g1 * c2 * r3, 0};
        h.denominator = {g1 + g2, c1 + c2, c1 * c2 * r3};
    }
    return h;
}

SectionCoefficients towThomasCoefficients(const ActiveSection& s) {
    const double c1 = valueOf(s, 0), rq = valueOf(s, 1), r1 = valueOf(s, 2), r2 = valueOf(s, 3), r3 = valueOf(s, 4),
                 r4 = valueOf(s, 5), c2 = valueOf(s, 6);
    SectionCoefficients h;
    h.denominator = {r3 / (r1 * r2 * r4 * c1 * c2), 1 / (rq * c1), 1};
    for (std::size_t i = 7; i < s.parts.size(); ++i) {
        const SectionPart& part = s.parts[i];
        if (part.name == "Ca") h.numerator[2] = -part.value / c1;
        if (part.name == "Ra") h.numerator[1] = -1 / (part.value * c1);
        if (part.name == "Rb") h.numerator[0] = -r3 / (part.value * r1 * r4 * c1 * c2);
    }
    return h;
}

SectionCoefficients firstOrderCoefficients(const ActiveSection& s) {
    SectionCoefficients h;
    const InputDivider input = inputDivider(s, 2);
    const double rc = input.value * valueOf(s, 1);
    h.denominator = {1, rc, 0};
    if (isHighPass(s.target.shape))
        h.numerator = {0, rc * input.ratio, 0};
    else
        h.numerator = {input.ratio, 0, 0};
    return h;
}

}  // namespace

bool isFirstOrder(SectionShape shape) {
    return shape == SectionShape::FirstOrderLowPass || shape == SectionShape::FirstOrderHighPass;
}

bool hasFixedGain(SectionTopology topology, const SectionTarget&) {
    return topology == SectionTopology::SallenKeyEqual;
}

double fixedGain(SectionTopology topology, const SectionTarget& target) {
    return topology == SectionTopology::SallenKeyEqual ? 3 - 1 / target.q : 1;
}

double largestGain(SectionTopology topology, const SectionTarget& target) {
    if (topology == SectionTopology::SallenKeyUnity || topology == SectionTopology::FirstOrderRc) return 1;
    if (topology == SectionTopology::MultipleFeedback && target.shape == SectionShape::BandPass)
        return target.q * target.q;
    return HUGE_VAL;
}

double startingCapacitor(double poleRadPerS, Series series) {
    return nearestStandardValue(1 / (poleRadPerS * kTargetResistorOhm), series);
}

ActiveSection designSection(const SectionTarget& target, SectionTopology topology, double capacitorFarad,
                            Series series, double spreadQ) {
    ActiveSection section;
    spreadQ = std::max(spreadQ, target.q);
    switch (topology) {
        case SectionTopology::SallenKeyUnity:
            section = sallenKeyUnity(target, capacitorFarad, series, spreadQ);
            break;
        case SectionTopology::SallenKeyEqual:
            section = sallenKeyEqual(target, capacitorFarad);
            break;
        case SectionTopology::MultipleFeedback:
            section = multipleFeedback(target, capacitorFarad, series, spreadQ);
            break;
        case SectionTopology::TowThomas:
            section = towThomas(target, capacitorFarad);
            break;
        case SectionTopology::FirstOrderRc:
            section = firstOrder(target, capacitorFarad);
            break;
    }
    section.topology = topology;
    section.target = target;
    return section;
}

SectionCoefficients coefficientsOf(const ActiveSection& section) {
    switch (section.topology) {
        case SectionTopology::SallenKeyUnity:
        case SectionTopology::SallenKeyEqual:
            return sallenKeyCoefficients(section);
        case SectionTopology::MultipleFeedback:
            return multipleFeedbackCoefficients(section);
        case SectionTopology::TowThomas:
            return towThomasCoefficients(section);
        case SectionTopology::FirstOrderRc:
            return firstOrderCoefficients(section);
    }
    throw std::logic_error("unknown section topology");
}

SectionTarget realisedTarget(const ActiveSection& section) {
    const SectionCoefficients h = coefficientsOf(section);
    SectionTarget realised = section.target;
    const auto& n = h.numerator;
    const auto& d = h.denominator;
    if (isFirstOrder(section.target.shape)) {
        realised.poleRadPerS = d[0] / d[1];
        realised.gain = std::abs(isHighPass(section.target.shape) ? n[1] / d[1] : n[0] / d[0]);
        return realised;
    }
    const double w0 = std::sqrt(d[0] / d[2]);
    realised.poleRadPerS = w0;
    realised.q = w0 * d[2] / d[1];
    switch (section.target.shape) {
        case SectionShape::LowPass:
            realised.gain = std::abs(n[0] / d[0]);
            break;
        case SectionShape::HighPass:
            realised.gain = std::abs(n[2] / d[2]);
            break;
        case SectionShape::BandPass:
            realised.gain = std::abs(n[1] / d[1]);
            break;
        default:
            realised.gain = std::abs(n[2] / d[2]);
            realised.zeroRadPerS = std::sqrt(n[0] / n[2]);
            break;
    }
    return realised;
}

}  // namespace varnel::filter
