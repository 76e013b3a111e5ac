#pragma once
// The filter design library: from a tolerance scheme to the element values of
// a doubly terminated LC ladder or a chain of Sallen-Key sections. Pure
// computation: every function maps its inputs to a result and keeps no state.
// Frequencies are in hertz, resistances in ohm, inductances in henry and
// capacitances in farad, all at full double precision.
#include <array>
#include <optional>
#include <variant>
#include <vector>

#include "varnel/filter/approximation/approximation.h"

namespace varnel::filter {

enum class FilterKind { Passive, Active };
enum class Response { LowPass, HighPass, BandPass, BandReject };
// The T ladder starts with a series arm at the source, the Pi ladder with a
// shunt arm.
enum class LadderForm { T, Pi };
// Which part of every Sallen-Key section has the common value of its section.
enum class EqualParts { Capacitors, Resistors };

// The tolerance scheme as entered.
struct Requirements {
    FilterKind kind = FilterKind::Passive;
    Approximation approximation = Approximation::Chebyshev;
    Response response = Response::LowPass;
    double passAttenuationDb = -1;   // negative: the largest loss allowed in the pass band
    double stopAttenuationDb = -40;  // negative: the smallest loss required in the stop band
    // f1 < f2 (< f3 < f4). Low-pass: pass edge f1, stop edge f2. High-pass:
    // stop edge f1, pass edge f2. Band-pass: stop f1, pass f2..f3, stop f4.
    // Band-reject: pass f1, stop f2..f3, pass f4. f3 and f4 are unused for
    // low- and high-pass.
    std::array<double, 4> edgeHz{};
};

// Orders the design functions accept. designer offers passive orders up to
// kHighestPassiveOrder; the library designs ladders of every family up to
// kHighestFunctionOrder.
constexpr int kLowestPassiveOrder = 1;
constexpr int kHighestPassiveOrder = 10;
constexpr int kLowestActiveOrder = 2;
constexpr int kHighestActiveOrder = 6;
// Schemes whose edges (almost) touch would need more; they get this order,
// far beyond any order a design function accepts.
constexpr int kLargestEstimatedOrder = 32767;

// The lowest order that meets the scheme, through the equivalent normalised
// low-pass problem.
struct OrderEstimate {
    double realOrder = 0;        // the fractional order the scheme asks for
    int order = 0;               // ceiling of realOrder, at least 1 (2 for active), capped for edges that touch
    double selectivity = 0;      // stop edge / pass edge of the equivalent low-pass
    double passPowerRatio = 0;   // 10^(|passAttenuationDb| / 10)
    double stopPowerRatio = 0;   // 10^(|stopAttenuationDb| / 10)
    double lowPassEdgeHz = 0;    // pass edge (low-/high-pass) or moved outer edge (band filters)
    double centreHzSquared = 0;  // band filters: f1 f4 = f2 f3 after the move
    double bandwidthHz = 0;      // band-pass f3 - f2, band-reject f4 - f1
    // The edges as the design uses them: band filters' outer edge moved for
    // geometric symmetry, the others as entered.
    std::array<double, 4> edgeHz{};
};

OrderEstimate estimateOrder(const Requirements& requirements);

// The normalised low-pass ladder prototype (source 1 ohm, edge 1 rad/s):
// g[1..n], g[0] = 1 the source and g[n + 1] the load term. Butterworth values
// are those of 3 dB at the edge; the ladder adapts them to the entered loss.
struct Prototype {
    Approximation approximation = Approximation::Chebyshev;
    std::vector<double> g;  // size n + 2
    int order() const { return static_cast<int>(g.size()) - 2; }
};

Prototype computePrototype(Approximation approximation, int order, double passAttenuationDb);

// ---- Passive ladder -------------------------------------------------------

enum class Arm { Series, Shunt };
enum class LadderElementKind { Inductor, Capacitor, SeriesResonator, ParallelResonator };

// How the pieces of one arm are joined. Most arms are a single piece; the
// band-pass and band-reject transforms of a resonant arm (a ladder with
// finite transmission zeros) give two resonators in series or in parallel.
enum class Joining { Single, Series, Parallel };

// A piece of arm i of the ladder, counted from the source. An inductor has
// only inductanceHenry, a capacitor only capacitanceFarad (the other is 0);
// a resonator has both, an L and a C in series or in parallel. The pieces of
// one arm follow each other with the same index and arm, and all carry the
// arm's joining.
struct LadderElement {
    int index = 0;
    Arm arm = Arm::Series;
    LadderElementKind kind = LadderElementKind::Inductor;
    double inductanceHenry = 0;
    double capacitanceFarad = 0;
    Joining joining = Joining::Single;
};

// A band-pass filter as the textbook ladder (None) or as identical parallel
// resonators coupled by series capacitors or series inductors (see
// coupled_resonators.h).
enum class Coupling { None, TopCapacitor, TopInductor };

struct PassiveOptions {
    double sourceOhm = 50;
    LadderForm form = LadderForm::T;
    Coupling coupling = Coupling::None;
    double resonatorHenry = 0;  // coupled resonators: every resonator's inductance; 0 chooses one
    double loadOhm = 0;         // Rout asked for; 0 takes the family's own (terminated_ladder.h)
};

struct Ladder {
    Response response = Response::LowPass;
    LadderForm form = LadderForm::T;
    double sourceOhm = 0;  // Rin
    double loadOhm = 0;    // Rout
    std::vector<LadderElement> elements;
    Coupling coupling = Coupling::None;
};

// Rout from the prototype's load term, Butterworth values adapted from 3 dB
// to the entered pass-band loss, then every element denormalised.
Ladder designLadder(const Requirements& requirements, const OrderEstimate& estimate,
                    const Prototype& prototype, const PassiveOptions& options);

// Whether every value of the ladder (elements, Rin, Rout) is finite and
// positive: degenerate entries can make the computation overflow or vanish.
bool isRealisable(const Ladder& ladder);

// The ladder of a normalised low-pass ladder (source 1 ohm, edge 1 rad/s,
// from synthesizeLadder) for the response and edges of the estimate and the
// source resistance: the low-pass, high-pass, band-pass or band-reject
// transform of every piece, then the denormalisation. A resonant arm of a
// band filter becomes two resonators, joined as the arm's L and C were.
Ladder transformedLadder(const Ladder& normalised, Response response, const OrderEstimate& estimate,
                         double sourceOhm);

// The transmission-zero frequencies in hertz of a ladder designed from
// `function`, ascending: the low-pass zeros moved by the response's
// transform (a band filter has two for each).
std::vector<double> transmissionZerosHz(const LowPassFunction& function, Response response,
                                        const OrderEstimate& estimate);

// ---- Active Sallen-Key chain ----------------------------------------------

enum class PartKind { Resistor, Capacitor };

struct Part {
    PartKind kind = PartKind::Resistor;
    double value = 0;  // ohm or farad
};

// Position i of the chain (numbered from 1 at the output to n at the input)
// holds one part solved from the section equations and one of the common
// value of its section.
struct ChainPosition {
    int index = 0;
    int section = 0;  // 1-based section that holds it
    Part solved;
    Part common;
};

struct SallenKeySection {
    int number = 0;         // 1-based, in the numbering of the positions
    int order = 2;          // 2, or 3 for the third-order section of an odd order
    int firstPosition = 0;  // positions firstPosition .. firstPosition + order - 1
    double commonValue = 0; // ohm or farad
};

struct ActiveOptions {
    EqualParts equal = EqualParts::Capacitors;
    // Common value of sections 1, 2, 3 (farad or ohm); unused sections ignored.
    std::array<double, 3> sectionValue{10e-9, 10e-9, 10e-9};
    double gain = 1;  // A of every op amp
};

struct SallenKeyChain {
    Response response = Response::LowPass;
    EqualParts equal = EqualParts::Capacitors;
    double gain = 1;
    double edgeHz = 0;                      // frequency that denormalises the targets (Butterworth: the 3-dB frequency)
    std::vector<double> normalizedValue;    // x1..xn of the Newton solution (index 0 unused)
    std::vector<SallenKeySection> sections;
    std::vector<ChainPosition> positions;   // positions 1..n in order
    int newtonSteps = 0;                    // steps the solution took
};

// Op-amp sections of a chain of order 2..6: one per second-order section,
// an odd order's first-order part belonging to the last: 1, 1, 2, 2, 3.
int sectionCountOf(int order);

enum class NoSolutionReason { StepLimit, SingularJacobian, Breakdown };

struct NoSolution {
    NoSolutionReason reason = NoSolutionReason::StepLimit;
    int steps = 0;
};

using ActiveOutcome = std::variant<SallenKeyChain, NoSolution>;

// Low-pass and high-pass of order 2..6: targets, damped Newton solution of the
// section equations and the element values.
ActiveOutcome designActiveChain(const Requirements& requirements, const OrderEstimate& estimate,
                                int order, const ActiveOptions& options);

// Why a chain of the chosen parts and gain has no solution, where it is
// because a section cannot reach the quality factor of its poles: with
// equal capacitors at gain A a second-order low-pass section reaches at most
// Q = 1 / (2 sqrt(2 - A)), 0.5 at unity gain, while equal resistors reach
// any Q at unity gain (and the other way round for a high-pass).
struct QualityShortfall {
    int section = 0;        // the section with the highest Q, 1 at the output
    double neededQ = 0;     // the Q of its complex poles
    double leastGain = 0;   // the smallest gain (two decimals) with which the same parts solve; 0: none below 3
    bool otherPartsSolve = false;  // the other kind of equal parts solves at the chosen gain
};

// Empty when the chain solves, or when neither another gain nor the other
// equal parts would solve it either.
std::optional<QualityShortfall> diagnoseNoSolution(const Requirements& requirements, const OrderEstimate& estimate,
                                                   int order, const ActiveOptions& options);

// ---- One call for a whole design ------------------------------------------

struct DesignOptions {
    int order = 0;  // 0: the estimated order
    PassiveOptions passive;
    ActiveOptions active;
};

// What a design of coupled resonators was built from and how far its
// correction came (coupled_resonators.h).
struct CouplingCoefficients {
    double fractionalBandwidth = 0;
    std::vector<double> k;  // k(1,2) .. k(n-1,n)
    double inputQ = 0;      // Qe at the source
    double outputQ = 0;     // Qe at the load
};

struct CoupledResonatorDesign {
    Coupling coupling = Coupling::TopCapacitor;
    CouplingCoefficients coefficients;  // of the prototype the values were built from
    double centreHz = 0;
    double resonatorHenry = 0;
    double designedPassDb = 0;          // that prototype's pass-band loss: the scheme's less a margin for the fit
    int correctionSteps = 0;
    double rmsErrorBeforeDb = 0;        // against the ideal band-pass response, before and after the correction
    double rmsErrorAfterDb = 0;
    bool meetsScheme = false;
    double passMissDb = 0;              // by how much the corrected values miss the pass band (0 when met)
    double stopMissDb = 0;              // and the stop band
};

// How a ladder was made to end in the load asked for (terminated_ladder.h).
struct LoadTermination {
    double askedLoadOhm = 0;
    bool reflectionZeroAtDc = false;  // even-order Chebyshev or elliptic: the equal-termination form
    double mismatchLossDb = 0;        // the flat loss of unequal terminations, 0 for equal ones
    std::optional<int> orderRaisedFrom;  // the order the scheme needed without the load, where the load needs more
};

struct Design {
    Requirements requirements;
    OrderEstimate estimate;
    int order = 0;
    // Butterworth and Chebyshev ladders and chains: the closed-form g values.
    Prototype prototype;
    // Passive designs of the other families: the normalised function the
    // ladder was synthesised from (its order is 0 otherwise).
    LowPassFunction function;
    std::variant<Ladder, SallenKeyChain, NoSolution> result;
    std::optional<CoupledResonatorDesign> coupled;  // set for coupled resonators
    // Elliptic and inverse Chebyshev ladders of an order below the scheme's:
    // the largest stop-band loss (positive dB) that order reaches with the
    // scheme's pass-band loss and edges, which the function was designed for.
    std::optional<double> reachedStopLossDb;
    // An estimated inverse Chebyshev order without a ladder of positive
    // elements: that order, the design having the lowest above it that has one.
    std::optional<int> orderRaisedFrom;
    // Set where the ladder was designed for a load other than the family's own.
    std::optional<LoadTermination> termination;
};

// Whether a family is designed by the closed-form prototype values (the two
// of designer) rather than by approximation and synthesis.
bool hasClosedFormPrototype(Approximation approximation);

// Every stage in turn for requirements.kind. Passive ladders of the
// families without closed-form values throw std::invalid_argument for an
// order beyond kHighestFunctionOrder and SynthesisError (a runtime_error)
// for a function without a positive ladder.
Design design(const Requirements& requirements, const DesignOptions& options = {});

}  // namespace varnel::filter
