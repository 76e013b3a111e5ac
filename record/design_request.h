#pragma once
// One design request, whatever asks for it: the circuit to build (a ladder,
// designer's Sallen-Key chain or an active cascade), its requirements and
// filter options, and the options of the analyses run on it. varnel-design,
// the Python module and the record readers each fill it from their own
// spelling and check it here, once; a problem names the field, and
// fieldSpellingOf gives its name in each front end's words.

#include <optional>
#include <string_view>

#include "record/cascade_inputs.h"
#include "record/design_inputs.h"
#include "varnel/filter/analysis.h"

namespace varnel::record {

enum class CircuitKind { Ladder, SallenKeyChain, Cascade };

// The analyses' own numbers; each left out takes its default (the design's
// own scheme, no yield run).
struct AnalysisChoices {
    std::optional<double> checkPassDb;  // negative dB, as entered
    std::optional<double> checkStopDb;
    std::optional<filter::Tolerances> tolerances;  // percent of each kind of part
    std::optional<long long> trials;
};

struct DesignRequest {
    CircuitKind circuit = CircuitKind::Ladder;
    // The requirements of every circuit; a ladder's and a chain's options and
    // the frequency unit of the result screen.
    DesignInputs inputs;
    // A cascade's order, starting capacitor and op-amps.
    CascadeChoices cascade;
    AnalysisChoices analysis;
};

// The circuit a ladder or chain request's inputs ask for.
CircuitKind circuitOf(const DesignInputs& inputs);

// The first field of the request outside its limits, if any: every number
// finite and in range, whole numbers in range, and the fields consistent
// with one another (the stop band's loss below the pass band's).
std::optional<InputProblem> checkRequest(const DesignRequest& request);
std::optional<InputProblem> checkAnalysis(const AnalysisChoices& analysis);

// A field's name in each front end; empty where a record holds no such
// field (a cascade's starting capacitor, the analyses' options, which
// records do not read back).
struct FieldSpelling {
    InputField field;
    std::string_view option;      // varnel-design's: "--pass-db"
    std::string_view keyword;     // the Python module's: "pass_db"
    std::string_view recordPath;  // a ladder's or chain's record: "requirements.passAttenuationDb"
    std::string_view flatPath;    // a cascade's record: "passDb"
};

const FieldSpelling& fieldSpellingOf(InputField field);

}  // namespace varnel::record
