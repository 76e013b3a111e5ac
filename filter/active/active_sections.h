#pragma once
// The op-amp sections of an active cascade: what each section must realise
// (its shape, pole frequency, Q, notch frequency and gain), the circuits that
// realise it with their published design equations, and the coefficients of
// the transfer function that the chosen component values give. Pure
// computation.
#include <array>
#include <string>
#include <vector>

#include "varnel/filter/series.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

// The numerator of a second- or first-order section, with w0 its pole
// frequency, Q its pole quality and K its gain:
//   LowPass   K w0^2 / D           (K: the gain at DC)
//   HighPass  K s^2 / D            (K: the gain at infinity)
//   BandPass  K (w0 / Q) s / D     (K: the gain at w0)
//   Notch     K (s^2 + wz^2) / D   (K: the gain at infinity)
//   FirstOrderLowPass  K w0 / (s + w0),  FirstOrderHighPass  K s / (s + w0)
// with D = s^2 + (w0 / Q) s + w0^2.
enum class SectionShape { LowPass, HighPass, BandPass, Notch, FirstOrderLowPass, FirstOrderHighPass };

bool isFirstOrder(SectionShape shape);

struct SectionTarget {
    SectionShape shape = SectionShape::LowPass;
    double poleRadPerS = 0;  // w0
    double q = 0;            // 0 for a first-order section
    double zeroRadPerS = 0;  // wz of a notch, 0 otherwise
    double gain = 1;         // K, its magnitude (inverting circuits add the sign)
};

// The circuits. Every op-amp has its non-inverting input at ground unless
// the circuit says otherwise.
enum class SectionTopology {
    SallenKeyUnity,    // follower, low- or high-pass; gain 1, or below 1 by an input divider
    SallenKeyEqual,    // equal R and equal C, gain K = 3 - 1/Q set by RF, RG
    MultipleFeedback,  // one inverting op-amp, low-, high- or band-pass
    TowThomas,         // three op-amps (lossy integrator, inverter, integrator) with feed-forward: any shape
    FirstOrderRc,      // an RC divider and a follower (gain <= 1 as the Sallen-Key follower)
};

// What the user asks for: the automatic choice (section_choice.h) or one
// circuit for every section that circuit can realise.
enum class TopologyChoice { Auto, SallenKey, SallenKeyEqual, MultipleFeedback, Biquad };

// Whether the circuit fixes the section's gain (so the gain distribution
// cannot choose it; equal-component Sallen-Key) and the gain it then has.
bool hasFixedGain(SectionTopology topology, const SectionTarget& target);
double fixedGain(SectionTopology topology, const SectionTarget& target);

// The largest gain the circuit can give: 1 for the followers, Q^2 for the
// multiple-feedback band-pass (K < 2 Q^2; Q^2 keeps the resistor to ground
// moderate), no limit for the others.
double largestGain(SectionTopology topology, const SectionTarget& target);

// Node 0 is ground, node 1 the section input; the others are the section's own.
struct SectionPart {
    PartKind kind = PartKind::Resistor;
    std::string name;  // "R1", "C2", "RQ": unique within the section
    int from = 0;
    int to = 0;
    double value = 0;  // ohm or farad
};

struct SectionAmplifier {
    int plus = 0;
    int minus = 0;
    int output = 0;
};

struct ActiveSection {
    SectionTopology topology = SectionTopology::SallenKeyUnity;
    SectionTarget target;
    std::vector<SectionPart> parts;  // in the fixed order of the topology
    std::vector<SectionAmplifier> amplifiers;
    int outputNode = 0;
    int nodeCount = 0;  // nodes 0 .. nodeCount - 1
};

// The capacitor value a section starts from: the value of the series nearest
// to 1 / (w0 * 10 kOhm), which puts the resistors near 10 kOhm.
double startingCapacitor(double poleRadPerS, Series series);

// The circuit with the design equations of its topology. `capacitorFarad`
// is the capacitor the equations start from (a value of the series);
// capacitors that must be larger are the next values of `series` up.
// `spreadQ`, where above the target's Q, is the Q the larger capacitor of a
// Sallen-Key or multiple-feedback low-pass is chosen for (C1 >= 4 Q^2 C),
// so that a design iterated over Q keeps its capacitors.
ActiveSection designSection(const SectionTarget& target, SectionTopology topology, double capacitorFarad,
                            Series series, double spreadQ = 0);

// H(s) = (n2 s^2 + n1 s + n0) / (d2 s^2 + d1 s + d0) of the circuit with ideal
// op-amps, from its component values by the node equations of the topology.
struct SectionCoefficients {
    std::array<double, 3> numerator{};    // n0, n1, n2
    std::array<double, 3> denominator{};  // d0, d1, d2
};

SectionCoefficients coefficientsOf(const ActiveSection& section);

// w0, Q and gain K of a section from its coefficients (the reverse of the
// design): what the component values realise.
SectionTarget realisedTarget(const ActiveSection& section);

}  // namespace varnel::filter
