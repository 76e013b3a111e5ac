#pragma once
// An active filter of any family, response and order as a cascade of first-
// and second-order op-amp sections: the normalised low-pass function of the
// approximation stage transformed to the response, factored into sections
// (poles paired with their nearest transmission zeros, sections in the order
// of increasing Q), the gain distributed so that no section's output peaks
// above the last one's, and every section built in its topology.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "varnel/filter/active/active_sections.h"
#include "varnel/filter/active/section_choice.h"
#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/design.h"

namespace varnel::filter {

constexpr int kHighestCascadeOrder = kHighestFunctionOrder;

// The frequency transformation of the normalised low-pass (pass edge 1 rad/s):
// low-pass s -> s / wp, high-pass s -> wp / s, band-pass
// s -> (s^2 + w0^2) / (B s), band-reject s -> B s / (s^2 + w0^2), all in rad/s.
struct FrequencyMap {
    Response response = Response::LowPass;
    double edgeRadPerS = 0;       // low- and high-pass
    double centreRadPerS = 0;     // band filters: w0
    double bandwidthRadPerS = 0;  // band filters: B
};

FrequencyMap frequencyMapOf(Response response, const OrderEstimate& estimate);

// How a band-pass's zeros at 0 and infinity are shared among its sections:
// each section one of each (band-pass sections), or the sections of the
// lowest pole frequencies two at 0 (high-pass) and those of the highest two
// at infinity (low-pass), with a band-pass between where one of each is
// left. Both give the same transfer function; the cascade takes the form
// whose op-amps ask for the least GBW in all (gainBandwidthDemandHz). A wide
// band-pass's poles gather near its two edges, where band-pass sections
// each peak at their own frequency, so that their gains multiply to
// thousands; low- and high-pass sections keep their gains near 1.
enum class BandForm { BandPassSections, LowAndHighPass };

// The sections' targets, each with gain 1, first-order sections first and
// then in the order of increasing Q. Transmission zeros go to the poles
// nearest to them (on the logarithmic frequency axis, the closest pair
// first); the zeros at 0 and infinity that are left make the low-, high- and
// band-pass sections.
std::vector<SectionTarget> factorSections(const LowPassFunction& function, const FrequencyMap& map,
                                          BandForm form = BandForm::BandPassSections);

// The normalised function at s after the frequency transformation.
std::complex<double> mappedTransferAt(const LowPassFunction& function, const FrequencyMap& map,
                                      std::complex<double> s);

struct CascadeOptions {
    TopologyChoice topology = TopologyChoice::Auto;
    Series capacitorSeries = Series::E6;
    std::optional<double> capacitorFarad;  // every section's starting capacitor; by default from its frequency
    double gbwHz = 0;                      // op-amp gain-bandwidth product; 0: ideal op-amps
    // With a GBW: every section pre-distorted so that with the single-pole
    // op-amps it realises its target w0 and Q (gbw_compensation.h).
    bool gbwCompensation = true;
    double slewVoltsPerSecond = 0;         // op-amp slew rate; 0: not checked
};

struct ActiveCascade {
    Requirements requirements;
    LowPassFunction function;
    FrequencyMap map;
    std::vector<ActiveSection> sections;  // from the input to the output
    // |H_cascade| / |H_function| with ideal op-amps and the designed values:
    // the pass-band gain the losses are measured from.
    double referenceGain = 1;
    double gbwHz = 0;
    // Sections pre-distorted for the GBW (those that could be; see
    // uncompensated for the others).
    bool gbwCompensated = false;
    std::vector<int> uncompensated;  // 1-based sections the op-amp is too slow to compensate
    double slewVoltsPerSecond = 0;
    // A band-pass's form, and the GBW demand of each (band-pass sections,
    // low and high pass); 0 for the other responses.
    BandForm bandForm = BandForm::BandPassSections;
    std::array<double, 2> formDemandHz{};
    // Sections the asked circuit could not realise, built otherwise.
    std::vector<TopologySubstitution> substitutions;
};

// The cascade for a scheme and an order (1 .. kHighestCascadeOrder of the
// normalised low-pass; band filters have twice as many poles). Each
// section's circuit and capacitor are chosen by chooseSection
// (section_choice.h) for the gain the distribution gives it. Throws
// std::invalid_argument where approximate() does.
ActiveCascade designCascade(const Requirements& requirements, const OrderEstimate& estimate, int order,
                            const CascadeOptions& options);

// H(s) of one section and of the whole cascade with ideal op-amps, from the
// component values.
std::complex<double> sectionTransferAt(const ActiveSection& section, std::complex<double> s);

// Notes an engineer should see: resistors outside about 1 kOhm .. 1 MOhm,
// op-amps whose gain-bandwidth product is short of 100 f0 Q K, and op-amps
// whose slew rate cannot swing a full-scale sine at a section's f0.
enum class CascadeNoteKind { ResistorRange, GainBandwidth, SlewRate };

struct CascadeNote {
    CascadeNoteKind kind = CascadeNoteKind::ResistorRange;
    int section = 0;  // 1-based
    std::string part;
    double value = 0;     // the resistor in ohm, the GBW needed in Hz or the slew rate needed in V/s
};

constexpr double kLowestResistorOhm = 1e3;
constexpr double kHighestResistorOhm = 1e6;
constexpr double kGainBandwidthFactor = 100;

// The GBW a section asks for: 100 f0 Q max(K, 1) (f0 Q for a first-order section: f0).
double neededGainBandwidthHz(const ActiveSection& section);

// The full-scale output the slew rate is checked at: 10 V peak, the swing
// of an op-amp on +-15 V supplies. The gain distribution keeps every
// section's output below the last one's, so a cascade that reaches full
// scale at its output reaches at most that in any section.
constexpr double kFullScalePeakVolts = 10;

// A sine of peak V at f0 changes by at most 2 pi f0 V per second: the slew
// rate an op-amp needs to pass it undistorted (its full-power bandwidth).
// The GBW a cascade's op-amps ask for in all: every section's
// neededGainBandwidthHz once for each of its op-amps.
double gainBandwidthDemandHz(const std::vector<ActiveSection>& sections);

double neededSlewRate(const ActiveSection& section);

std::vector<CascadeNote> cascadeNotes(const ActiveCascade& cascade);

}  // namespace varnel::filter
