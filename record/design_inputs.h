#pragma once
// Everything a design is made from: the tolerance scheme, the choices of the
// passive or active dialog, the order, and the unit in which the result
// screen writes the band edges. The limits are those of designer's dialogs,
// so that a design taken in from elsewhere is one designer could have made.

#include <optional>
#include <string>
#include <string_view>

#include "varnel/filter/design.h"
#include "record/choice_names.h"

namespace varnel::record {

struct DesignInputs {
    filter::Requirements requirements;
    filter::DesignOptions options;  // options.order 0: the estimated order
    FrequencyUnit frequencyUnit = FrequencyUnit::kHz;
};

double hertzPer(FrequencyUnit unit);
// The smaller unit of the filter kind in which every edge stays below 1000,
// as an engineer entering them in designer would choose.
FrequencyUnit naturalUnit(const filter::Requirements& requirements);

// Two band edges for low- and high-pass, four for band-pass and band-reject.
int edgeCount(filter::Response response);
// One op amp per second-order section: 1 for orders 2 and 3, 2 for 4 and 5, 3 for 6.
int sectionCount(int order);

// The names of the choices as the command line and the record write them
// (the tables of choice_names.h).
std::string_view nameOf(filter::FilterKind kind);
std::string_view nameOf(filter::Approximation approximation);
std::string_view nameOf(filter::Response response);
std::string_view nameOf(filter::LadderForm form);
std::string_view nameOf(filter::EqualParts equal);
std::string_view nameOf(FrequencyUnit unit);
std::optional<filter::FilterKind> filterKindNamed(std::string_view name);
std::optional<filter::Approximation> approximationNamed(std::string_view name);
std::optional<filter::Response> responseNamed(std::string_view name);
std::optional<filter::LadderForm> ladderFormNamed(std::string_view name);
std::optional<filter::EqualParts> equalPartsNamed(std::string_view name);
std::optional<FrequencyUnit> frequencyUnitNamed(std::string_view name);

// The input an entry belongs to, so that each caller can name it its way
// (an option on the command line, a field in a record).
enum class InputField {
    Response, PassAttenuation, StopAttenuation, Edges, Order, Source, Value, SectionValues, Gain, FrequencyUnit,
    Approximation, Capacitor, GainBandwidth, SlewRate, CheckPassLoss, CheckStopLoss, Tolerances, Trials, ResonatorInductance
};

struct InputProblem {
    InputField field;
    std::string allowed;  // what the entry may be, e.g. "between -100 and 0 dB, both excluded"
};

// The first entry of the scheme outside the limits, if any: attenuations
// between -100 and 0 dB, edges increasing, above 0 and below the limit.
std::optional<InputProblem> checkScheme(const filter::Requirements& requirements, double edgeLimitHz,
                                        const char* edgeLimitText);

// The first entry outside designer's limits, if any.
std::optional<InputProblem> checkInputs(const DesignInputs& inputs);

}  // namespace varnel::record
