#include "tools/varnel_design/options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <set>
#include <span>

#include "record/active_parts.h"
#include "record/cascade_inputs.h"
#include "record/choice_names.h"
#include "record/design_request.h"
#include "varnel/filter/approximation/approximation.h"
#include "tools/varnel_design/analysis_options.h"
#include "tools/varnel_design/keyed_list.h"
#include "tools/varnel_design/output_table.h"
#include "tools/varnel_design/quantity.h"

namespace varnel::tools {
namespace {

using record::InputField;

// The options as typed; the defaults are designer's usual first answers.
struct OptionTexts {
    std::string filter = "passive";
    std::string approximation = "chebyshev";
    std::string response = "lowpass";
    std::string passDb = "-1";
    std::string stopDb = "-40";
    std::string edges;
    std::string order;
    std::string source = "50";
    std::string load;  // empty: the family's own Rout
    std::string ladder = "t";
    std::string resonatorL;  // empty: coupled resonators choose
    std::string equal;  // empty: the parts that reach any Q at the gain (see defaultEqualParts)
    std::string value;
    std::string sectionValues;
    std::string gain;   // empty: 1
    std::string topology;
    std::string gbw;
    std::string gbwCompensation;
    std::string slew;
    std::string capSeries = "e6";
    std::string from;
    std::vector<std::string> outputs = std::vector<std::string>(outputTable().size());  // by the table's entries
};

constexpr std::array<const char*, 4> kPassiveOnly{"--source", "--load", "--ladder", "--resonator-l"};
constexpr std::array<std::string_view, 1> kHenry{"H"};
constexpr std::array<const char*, 8> kActiveOnly{"--equal",    "--value", "--section-values", "--gain",
                                                 "--topology", "--gbw",   "--slew",           "--cap-series"};
// Options of designer's Sallen-Key chain, and of the cascades.
constexpr std::array<const char*, 3> kChainOnly{"--equal", "--section-values", "--gain"};
constexpr std::array<const char*, 3> kCascadeOnly{"--gbw", "--slew", "--cap-series"};
constexpr std::array<std::string_view, 2> kVoltsPerMicrosecond{"V/us", "V/\u00b5s"};

// The words a choice is typed as, from its name table: "t", "pi".
template <class Choice>
std::vector<std::string> typedWords() {
    std::vector<std::string> words;
    const std::string all = record::typedNames<Choice>();
    for (std::size_t start = 0; start <= all.size();) {
        const std::size_t bar = std::min(all.find('|', start), all.size());
        words.push_back(all.substr(start, bar - start));
        start = bar + 1;
    }
    return words;
}

// One of a few words, in either case; the text is left in lower case.
CLI::Validator oneOf(std::vector<std::string> names) {
    std::string shown;
    for (std::size_t k = 0; k < names.size(); ++k) shown += (k == 0 ? "" : "|") + names[k];
    return CLI::Validator(
        [names, shown](std::string& text) {
            text = lowered(text);
            if (std::find(names.begin(), names.end(), text) != names.end()) return std::string();
            return "allowed are " + shown + ", not '" + text + "'";
        },
        "");
}

CLI::Validator quantity(UnitNames units, std::string example, bool list = false) {
    return CLI::Validator(
        [units, example, list](std::string& text) {
            const bool good =
                list ? parseQuantityList(text, units).has_value() : parseQuantity(text, units).has_value();
            if (good) return std::string();
            const std::string hint = list ? prefixHintOfList(text, units) : prefixHint(text, units);
            return hint.empty() ? "'" + text + "' is no number; write it like " + example : hint;
        },
        "");
}

// A positive whole number, or 0.
int wholeNumber(const std::string& text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && number > 0 ? number : 0;
}

void declareRequirements(CLI::App& app, OptionTexts& texts) {
    const char* group = "Requirements";
    app.add_option("--filter", texts.filter, "passive LC ladder or active op-amp filter (default passive)")
        ->type_name(record::typedNames<filter::FilterKind>())
        ->transform(oneOf(typedWords<filter::FilterKind>()))->group(group);
    app.add_option("--approximation", texts.approximation,
                   "the filter family (default chebyshev); the Sallen-Key chain takes the first two only")
        ->type_name(record::typedNames<filter::Approximation>())
        ->transform(oneOf(typedWords<filter::Approximation>()))->group(group);
    app.add_option("--response", texts.response,
                   "(default lowpass; the Sallen-Key chain takes lowpass or highpass only)")
        ->type_name(record::typedNames<filter::Response>())
        ->transform(oneOf(typedWords<filter::Response>()))->group(group);
    app.add_option("--pass-db", texts.passDb, "largest loss in the pass band, -100 < DB < 0 (default -1)")
        ->type_name("DB")->check(quantity(kDecibel, "-1 or -0.5dB"))->group(group);
    app.add_option("--stop-db", texts.stopDb, "smallest loss in the stop band, -100 < DB < pass-db (default -40)")
        ->type_name("DB")->check(quantity(kDecibel, "-40 or -60dB"))->group(group);
    app.add_option("--edges", texts.edges,
                   "band edges in Hz, increasing: f1,f2 (low-pass: pass, stop; high-pass: stop, pass) or "
                   "f1,f2,f3,f4 (band-pass: stop, pass, pass, stop; band-reject: pass, stop, stop, pass); "
                   "below 1 GHz passive, 1 MHz active; required")
        ->type_name("F1,F2[,F3,F4]")->check(quantity(kHertz, "1k,2k or 1kHz,2.5kHz", true))->group(group);
    app.add_option("--order", texts.order,
                   "order instead of the estimate: 1..20 passive, 2..6 Sallen-Key chain, 1..20 active cascade")
        ->type_name("N")->check(CLI::Validator(
            [](std::string& text) {
                return wholeNumber(text) > 0 ? std::string()
                                             : "'" + text + "' is no order; allowed are 1..20 passive, 2..6 Sallen-Key chain, 1..20 active cascade";
            },
            ""))->group(group);
}

// designer's Sallen-Key chain, asked for beside the cascades' topologies.
constexpr const char* kChainTopology = "sallen-key-chain";

std::vector<std::string> topologyWords() {
    std::vector<std::string> words = typedWords<filter::TopologyChoice>();
    words.push_back(kChainTopology);
    return words;
}

// The ladder's forms, and beside them the two couplings of coupled
// resonators, which are ladders of their own kind.
std::vector<std::string> coupledOrForm() {
    std::vector<std::string> words = typedWords<filter::LadderForm>();
    words.push_back("coupled");
    words.push_back("coupled-l");
    return words;
}

void declareChoices(CLI::App& app, OptionTexts& texts) {
    app.add_option("--source", texts.source, "source impedance Rin in ohm, 0 < OHM < 10000 (default 50)")
        ->type_name("OHM")->check(quantity(kOhm, "50 or 1.2k"))->group("Passive filter");
    app.add_option("--load", texts.load,
                   "load impedance Rout in ohm, 0 < OHM < 10000 (default: the family's own, Rin but for even-order "
                   "Chebyshev and elliptic); other loads by the equal-termination form and the mismatch loss")
        ->type_name("OHM")->check(quantity(kOhm, "50 or 1.2k"))->group("Passive filter");
    app.add_option("--ladder", texts.ladder,
                   "T (series arm first) or Pi (shunt arm first) (default t); band-pass also coupled (identical "
                   "parallel resonators coupled by series capacitors) or coupled-l (by series inductors)")
        ->type_name(record::typedNames<filter::LadderForm>() + "|coupled|coupled-l")
        ->transform(oneOf(coupledOrForm()))
        ->group("Passive filter");
    app.add_option("--resonator-l", texts.resonatorL,
                   "coupled resonators: the inductance of every resonator (default: reactance at the centre equal "
                   "to --source)")
        ->type_name("HENRY")->check(quantity(kHenry, "1u or 470nH"))->group("Passive filter");
    const char* group = "Active filter";
    app.add_option("--equal", texts.equal,
                   "equal-value capacitors or resistors in every section (default: r for a low-pass and c for a "
                   "high-pass at gain 1, which reach any Q; c with --gain)")
        ->type_name(record::typedNames<filter::EqualParts>())
        ->transform(oneOf(typedWords<filter::EqualParts>()))->group(group);
    app.add_option("--value", texts.value,
                   "Sallen-Key chain: common value of section 1 (and of the others without --section-values) in "
                   "farad or ohm, 0.9 pF < C < 10 mF, 0.9 ohm < R < 10 Gohm (default 10n for c, 10k for r); "
                   "cascade: the capacitor every section starts from (default: from its frequency)")
        ->type_name("VALUE")->check(quantity(kFaradOrOhm, "10n, 4.7nF or 22k"))->group(group);
    app.add_option("--section-values", texts.sectionValues,
                   "common values of sections 2 and 3, 0.9 pF < C < 10 mF, 0.9 ohm < R < 10 Gohm (default: --value)")
        ->type_name("V2[,V3]")->check(quantity(kFaradOrOhm, "22n,47n", true))->group(group);
    app.add_option("--gain", texts.gain,
                   "Sallen-Key chain: gain A of every op amp, 0 < A < 10000 (default 1); A = 1 + RF/RG, the gain "
                   "resistors listed with RG = 10 kohm")
        ->type_name("A")->check(quantity(kNoUnit, "1 or 2.5"))->group(group);
    app.add_option("--topology", texts.topology,
                   "the sections of an active filter: auto (the simplest circuit with resistors in 1k..1M), sallen-key (unity gain), "
                   "sallen-key-equal (equal parts, gain 3 - 1/Q), mfb (multiple feedback), biquad (Tow-Thomas), "
                   "or designer's sallen-key-chain, which --equal, --section-values and --gain select as well "
                   "(default auto); a section the asked circuit cannot realise is built by auto, with a note")
        ->type_name(record::typedNames<filter::TopologyChoice>() + "|" + kChainTopology)
        ->transform(oneOf(topologyWords()))->group(group);
    app.add_option("--gbw", texts.gbw,
                   "gain-bandwidth product of the op-amps of a cascade, analysed and simulated as a single pole "
                   "(default: ideal op-amps)")
        ->type_name("HZ")->check(quantity(kHertz, "1MHz or 10M"))->group(group);
    app.add_option("--gbw-compensation", texts.gbwCompensation,
                   "with --gbw: every section's parts pre-distorted so that with the single-pole op-amps it "
                   "realises its target f0 and Q (on), or designed for ideal op-amps (off) (default on)")
        ->type_name("on|off")->transform(oneOf({"on", "off"}))->group(group);
    app.add_option("--slew", texts.slew,
                   "slew rate of the op-amps of a cascade in V/\u00b5s: a warning for every section where it "
                   "limits a 10 V peak output at the section's f0 (default: not checked)")
        ->type_name("V/us")->check(quantity(kVoltsPerMicrosecond, "0.5 or 13V/us"))->group(group);
    app.add_option("--cap-series", texts.capSeries, "cascade: the series the capacitors are chosen from (default E6)")
        ->type_name(record::typedNames<filter::Series>(false))->group(group);
}

void declareOutputs(CLI::App& app, OptionTexts& texts) {
    const char* group = "Outputs (each to FILE, or - for standard output; without any, a report on standard output)";
    for (std::size_t k = 0; k < outputTable().size(); ++k)
        if (const OutputEntry& entry = outputTable()[k]; entry.option)
            app.add_option(entry.option, texts.outputs[k], entry.help)->type_name("FILE")->group(group);
    app.add_option("--from", texts.from,
                                "take the design from a record written by --json or by designer (NAME.JSON) "
                                "instead of the requirement and filter options")
        ->type_name("FILE.json")->group(group);
}

constexpr std::array<const char*, 20> kDesignOptions{
    "--filter", "--approximation", "--response", "--pass-db", "--stop-db", "--edges", "--order", "--source", "--load",
    "--ladder", "--resonator-l", "--equal", "--value", "--section-values", "--gain", "--topology", "--gbw",
    "--gbw-compensation", "--slew", "--cap-series"};

std::string firstDesignOption(const CLI::App& app) {
    for (const char* name : kDesignOptions)
        if (app.count(name) > 0) return name;
    return {};
}

std::string optionOf(InputField field) { return std::string(record::fieldSpellingOf(field).option); }

// Options of the other filter kind are refused rather than ignored.
std::string optionOfOtherKind(const CLI::App& app, filter::FilterKind kind) {
    const auto misplaced = kind == filter::FilterKind::Active ? std::span<const char* const>(kPassiveOnly)
                                                              : std::span<const char* const>(kActiveOnly);
    for (const char* name : misplaced)
        if (app.count(name) > 0) return name;
    return {};
}

// With no parts chosen, the filter's own (record::defaultEqualParts); a
// --value written with its unit decides by the unit.
filter::EqualParts defaultEqualParts(const OptionTexts& texts, filter::Response response) {
    if (!texts.value.empty() && !parseQuantity(texts.value, kNoUnit)) {
        if (parseQuantity(texts.value, kFarad)) return filter::EqualParts::Capacitors;
        if (parseQuantity(texts.value, kOhm)) return filter::EqualParts::Resistors;
    }
    return record::defaultEqualParts(response, texts.gain.empty() ? 1 : *parseQuantity(texts.gain, kNoUnit));
}

// The common values are farads for equal capacitors and ohms for equal
// resistors; a value with the other unit is refused. Without
// --section-values, --value is the common value of every section and takes
// their limits.
std::string readActive(const OptionTexts& texts, filter::Response response, filter::ActiveOptions& active) {
    active.equal = texts.equal.empty() ? defaultEqualParts(texts, response)
                                       : *record::choiceTyped<filter::EqualParts>(texts.equal);
    const bool resistors = active.equal == filter::EqualParts::Resistors;
    const std::string chosenBy = texts.equal.empty() ? record::chosenPartsNote(active.equal, "--equal c", "--equal r") : "";
    const UnitNames units = resistors ? UnitNames(kOhm) : UnitNames(kFarad);
    const auto first =
        texts.value.empty() ? std::optional(record::defaultCommonValue(active.equal)) : parseQuantity(texts.value, units);
    if (!first) return resistors ? "--value: equal resistors take ohms, such as 10k or 22kohm" + chosenBy
                                 : "--value: equal capacitors take farads, such as 10n or 4.7nF" + chosenBy;
    if (texts.sectionValues.empty() && record::belowLaterSectionFloor(active.equal, *first))
        return "--value: allowed is " + record::commonValueRange(active.equal) + chosenBy + ", not '" + texts.value +
               "'";
    active.sectionValue.fill(*first);
    if (!texts.sectionValues.empty()) {
        const auto later = parseQuantityList(texts.sectionValues, units);
        if (!later || later->size() > 2)
            return std::string("--section-values: one or two ") + (resistors ? "resistances, such as 22k,47k"
                                                                             : "capacitances, such as 22n,47n") +
                   chosenBy;
        std::copy(later->begin(), later->end(), active.sectionValue.begin() + 1);
    }
    active.gain = texts.gain.empty() ? 1 : *parseQuantity(texts.gain, kNoUnit);
    return {};
}

// designer's Sallen-Key chain: asked by name or by one of its own options.
bool chainAsked(const CLI::App& app, const OptionTexts& texts) {
    if (texts.topology == kChainTopology) return true;
    return std::any_of(kChainOnly.begin(), kChainOnly.end(), [&](const char* name) { return app.count(name) > 0; });
}

filter::TopologyChoice topologyOf(const std::string& name) {
    return record::choiceTyped<filter::TopologyChoice>(name).value_or(filter::TopologyChoice::Auto);
}

// A cascade's problem in the words of its options: the slew rate is typed
// in V/us and the capacitor with its unit.
std::string cascadeProblemText(const record::InputProblem& problem) {
    switch (problem.field) {
        case InputField::Capacitor:
            return "--value: a cascade's capacitors take " + problem.allowed + ", such as 10n or 4.7nF";
        case InputField::GainBandwidth: return "--gbw: allowed is " + problem.allowed;
        case InputField::SlewRate: return "--slew: allowed is above 0 and below 1000000 V/\u00b5s";
        default: return optionOf(problem.field) + ": allowed is " + problem.allowed;
    }
}

std::variant<CascadeRequest, std::string> cascadeOf(const OptionTexts& texts,
                                                    const filter::Requirements& requirements) {
    CascadeRequest cascade;
    cascade.options.topology = topologyOf(texts.topology);
    if (!texts.order.empty()) cascade.order = wholeNumber(texts.order);
    record::CascadeChoices choices;
    choices.order = cascade.order;
    if (!texts.value.empty()) {
        // A value in ohms is no capacitor at all: NaN fails the check.
        choices.capacitorFarad = parseQuantity(texts.value, kFarad).value_or(std::numeric_limits<double>::quiet_NaN());
        cascade.options.capacitorFarad = choices.capacitorFarad;
    }
    if (!texts.gbw.empty()) choices.gbwHz = cascade.options.gbwHz = *parseQuantity(texts.gbw, kHertz);
    if (!texts.slew.empty())
        choices.slewVoltsPerSecond = cascade.options.slewVoltsPerSecond =
            *parseQuantity(texts.slew, kVoltsPerMicrosecond) * 1e6;
    record::DesignRequest request;
    request.circuit = record::CircuitKind::Cascade;
    request.inputs.requirements = requirements;
    request.cascade = choices;
    if (const auto problem = record::checkRequest(request)) return cascadeProblemText(*problem);
    const auto series = filter::parseSeries(texts.capSeries);
    if (!series) return "--cap-series: allowed are " + record::typedNames<filter::Series>(false) + ", not '" + texts.capSeries +
                      "'";
    cascade.options.capacitorSeries = *series;
    if (!texts.gbwCompensation.empty()) {
        if (texts.gbw.empty()) return "--gbw-compensation: only with --gbw";
        cascade.options.gbwCompensation = texts.gbwCompensation == "on";
    }
    return cascade;
}

// Coupled resonators: band-pass only, with a positive inductance if one is
// chosen.
std::string readCoupling(const OptionTexts& texts, filter::Response response, filter::PassiveOptions& passive) {
    passive.coupling = texts.ladder == "coupled"     ? filter::Coupling::TopCapacitor
                       : texts.ladder == "coupled-l" ? filter::Coupling::TopInductor
                                                     : filter::Coupling::None;
    if (passive.coupling == filter::Coupling::None)
        return texts.resonatorL.empty() ? "" : "--resonator-l: only for --ladder coupled or coupled-l";
    if (passive.loadOhm > 0 && passive.loadOhm != passive.sourceOhm)
        return "--load: coupled resonators end in a load equal to --source";
    if (response != filter::Response::BandPass)
        return "--ladder " + texts.ladder + ": coupled resonators make band-pass filters only";
    if (!texts.resonatorL.empty()) {
        // Left out, the program chooses; typed, it is an inductance (its range is the request's).
        passive.resonatorHenry = *parseQuantity(texts.resonatorL, kHenry);
        if (!(passive.resonatorHenry > 0)) return "--resonator-l: allowed is an inductance above 0 and up to 1 kH";
    }
    return {};
}

// The scheme as typed, every option already a number of its unit; the
// count of edges is the response's.
std::variant<filter::Requirements, std::string> requirementsOf(const OptionTexts& texts, filter::FilterKind kind) {
    filter::Requirements requirements;
    requirements.kind = kind;
    requirements.approximation = *record::approximationNamed(texts.approximation);
    requirements.response = *record::responseNamed(texts.response);
    requirements.passAttenuationDb = *parseQuantity(texts.passDb, kDecibel);
    requirements.stopAttenuationDb = *parseQuantity(texts.stopDb, kDecibel);
    const int count = record::edgeCount(requirements.response);
    const auto edges = parseQuantityList(texts.edges, kHertz);
    if (texts.edges.empty() || static_cast<int>(edges->size()) != count)
        return "--edges: a " + std::string(texts.response) + " filter needs " + std::to_string(count) +
               " band edges in Hz, such as " + (count == 2 ? "1k,2k" : "1k,2k,3k,4k");
    std::copy(edges->begin(), edges->end(), requirements.edgeHz.begin());
    return requirements;
}

std::variant<record::DesignInputs, std::string> inputsOf(const CLI::App& app, const OptionTexts& texts) {
    record::DesignInputs inputs;
    auto read = requirementsOf(texts, *record::filterKindNamed(texts.filter));
    if (auto* message = std::get_if<std::string>(&read)) return *message;
    inputs.requirements = std::get<filter::Requirements>(read);
    auto& requirements = inputs.requirements;
    if (const std::string misplaced = optionOfOtherKind(app, requirements.kind); !misplaced.empty())
        return misplaced + ": only for " +
               (requirements.kind == filter::FilterKind::Active ? "a passive" : "an active") + " filter";
    inputs.options.order = texts.order.empty() ? 0 : wholeNumber(texts.order);
    inputs.options.passive.sourceOhm = *parseQuantity(texts.source, kOhm);
    if (!texts.load.empty()) {
        inputs.options.passive.loadOhm = *parseQuantity(texts.load, kOhm);
        if (!(inputs.options.passive.loadOhm > 0 && inputs.options.passive.loadOhm < 10000))
            return "--load: allowed is 0 < OHM < 10000";
    }
    const bool coupled = texts.ladder == "coupled" || texts.ladder == "coupled-l";
    inputs.options.passive.form = coupled ? filter::LadderForm::T : *record::choiceTyped<filter::LadderForm>(texts.ladder);
    if (const std::string problem = readCoupling(texts, inputs.requirements.response, inputs.options.passive);
        !problem.empty())
        return problem;
    if (const std::string problem = readActive(texts, requirements.response, inputs.options.active); !problem.empty())
        return problem;
    inputs.frequencyUnit = record::naturalUnit(requirements);
    if (const auto problem = record::checkRequest({record::circuitOf(inputs), inputs, {}, {}}))
        return optionOf(problem->field) + ": allowed " +
               (problem->field == InputField::SectionValues ? "are " : "is ") + problem->allowed;
    return inputs;
}

std::variant<std::vector<OutputRequest>, std::string> outputsOf(const OptionTexts& texts) {
    std::vector<OutputRequest> outputs;
    std::set<std::filesystem::path> files;
    bool standardOutputTaken = false;
    for (std::size_t k = 0; k < outputTable().size(); ++k) {
        if (texts.outputs[k].empty()) continue;
        OutputRequest output{outputTable()[k].kind, outputTable()[k].option, texts.outputs[k]};
        if (output.kind == OutputKind::Picture && !output.toStandardOutput() &&
            lowered(output.path.extension().string()) != ".png")
            return "--picture: allowed is a file ending in .png (or - for standard output), not '" +
                   output.path.string() + "'";
        if (output.toStandardOutput()) {
            if (standardOutputTaken) return output.option + ": only one output can go to standard output (-)";
            standardOutputTaken = true;
        } else if (!files.insert(outputIdentity(output.path)).second) {
            return output.option + ": " + output.path.string() + " is already the file of another output";
        }
        outputs.push_back(output);
    }
    if (outputs.empty()) outputs.push_back({OutputKind::Report, "report", "-"});
    return outputs;
}

// The requirements as for any filter, then the cascade's own choices.
std::variant<Request, EarlyEnd> cascadeRequestOf(const CLI::App& app, const OptionTexts& texts, Request request) {
    auto read = requirementsOf(texts, filter::FilterKind::Active);
    if (auto* message = std::get_if<std::string>(&read)) return EarlyEnd{2, *message};
    auto& requirements = request.inputs.requirements = std::get<filter::Requirements>(read);
    if (const std::string misplaced = optionOfOtherKind(app, filter::FilterKind::Active); !misplaced.empty())
        return EarlyEnd{2, misplaced + ": only for a passive filter"};
    auto cascade = cascadeOf(texts, requirements);
    if (auto* message = std::get_if<std::string>(&cascade)) return EarlyEnd{2, *message};
    request.cascade = std::get<CascadeRequest>(std::move(cascade));
    if (const std::string problem = cascadeQualityProblem(request.analysis); !problem.empty())
        return EarlyEnd{2, problem};
    if (request.analysis.touchstone) return EarlyEnd{2, "--touchstone: only for a passive filter"};
    request.inputs.frequencyUnit = record::naturalUnit(requirements);
    if (const std::string refused = outputRefused(request.outputs, kCascade); !refused.empty())
        return EarlyEnd{2, refused + " (--topology sallen-key-chain)"};
    return request;
}

// The parser's words for an option given twice ("--edges: At Most 1
// required but received 2") in the program's own.
std::string repeatedOptionText(const std::string& message) {
    const auto colon = message.find(": At Most 1 required but received ");
    if (colon == std::string::npos) return message;
    return message.substr(0, colon) + ": given more than once; give it once";
}

// The number of single-letter edits from one text to the other.
std::size_t editDistance(std::string_view from, std::string_view to) {
    std::vector<std::size_t> row(to.size() + 1);
    for (std::size_t j = 0; j <= to.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= from.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= to.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

// The first option on the command line the program does not know, with the
// known one nearest to it when one is near enough to be meant.
std::string unknownOptionText(const CLI::App& app, int argc, char** argv) {
    for (int k = 1; k < argc; ++k) {
        const std::string_view argument = argv[k];
        if (argument == "--") break;
        if (!argument.starts_with("--")) continue;
        const std::string name(argument.substr(2, argument.find('=') - 2));
        std::string nearest;
        std::size_t best = std::string::npos;
        bool known = false;
        for (const CLI::Option* option : app.get_options()) {
            for (const std::string& candidate : option->get_lnames()) {
                known = known || candidate == name;
                const std::size_t distance = editDistance(name, candidate);
                if (distance < best) {
                    best = distance;
                    nearest = candidate;
                }
            }
        }
        if (known) continue;
        std::string text = "--" + name + ": no such option";
        if (best <= std::max<std::size_t>(2, name.size() / 3)) text += "; did you mean --" + nearest + "?";
        return text + " (see --help)";
    }
    return {};
}

}  // namespace

std::string pictureRefused(const std::vector<OutputRequest>& outputs, const record::DesignInputs& inputs) {
    const bool coupled = inputs.requirements.kind == filter::FilterKind::Passive &&
                         inputs.options.passive.coupling != filter::Coupling::None;
    if (!coupled && filter::hasClosedFormPrototype(inputs.requirements.approximation)) return {};
    for (const OutputRequest& output : outputs)
        if (output.kind == OutputKind::Picture || output.kind == OutputKind::PictureFile)
            return output.option + (coupled ? ": designer's result screen draws only T and Pi ladders"
                                            : ": designer's result screen draws only Chebyshev and Butterworth filters");
    return {};
}

std::variant<Request, EarlyEnd> parseCommandLine(int argc, char** argv) {
    CLI::App app("varnel-design: designs a passive LC ladder (Chebyshev, Butterworth, inverse Chebyshev, "
                 "elliptic, Bessel or Legendre) or an active filter of op-amp sections (any family) from a "
                 "tolerance scheme, and writes it as a report, a design record, a SPICE "
                 "netlist, designer's result picture or a parts list.\n"
                 "Numbers take an SI prefix as SI writes it (p, n, u or \u00b5, m milli, k, M mega, G; also meg) and "
                 "their unit: 1kHz, 4.7nF, 2.2k, 50ohm, 1megHz.",
                 "varnel-design");
    app.footer("Exit status: 0 done, 1 the design or an output failed, 2 bad usage.\nSee varnel-design(1).");
    app.get_formatter()->column_width(30);
    app.set_version_flag("--version", std::string("varnel-design ") + VARNEL_VERSION, "the program's version");
    OptionTexts texts;
    declareRequirements(app, texts);
    declareChoices(app, texts);
    declareOutputs(app, texts);
    AnalysisTexts analysisTexts;
    declareAnalysisOptions(app, analysisTexts);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return EarlyEnd{0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return EarlyEnd{0, "varnel-design " VARNEL_VERSION "\n"};
    } catch (const CLI::ExtrasError& error) {
        const std::string unknown = unknownOptionText(app, argc, argv);
        return EarlyEnd{2, unknown.empty() ? std::string(error.what()) : unknown};
    } catch (const CLI::ArgumentMismatch& error) {
        return EarlyEnd{2, repeatedOptionText(error.what())};
    } catch (const CLI::ParseError& error) {
        return EarlyEnd{2, error.what()};
    }
    Request request;
    auto outputs = outputsOf(texts);
    if (auto* message = std::get_if<std::string>(&outputs)) return EarlyEnd{2, *message};
    request.outputs = std::get<std::vector<OutputRequest>>(std::move(outputs));
    auto analysis = analysisOf(analysisTexts, request.outputs);
    if (auto* message = std::get_if<std::string>(&analysis)) return EarlyEnd{2, *message};
    request.analysis = std::get<AnalysisRequest>(std::move(analysis));
    if (!texts.from.empty()) {
        if (const std::string given = firstDesignOption(app); !given.empty())
            return EarlyEnd{2, "--from: the design comes from the record; leave out " + given};
        request.recordFile = texts.from;
        return request;
    }
    if (texts.filter == "active" && !chainAsked(app, texts)) return cascadeRequestOf(app, texts, std::move(request));
    const std::string other = texts.filter == "active" ? "the Sallen-Key chain" : "a passive filter";
    for (const char* name : kCascadeOnly)
        if (app.count(name) > 0) return EarlyEnd{2, std::string(name) + ": only for an active cascade, not " + other};
    if (request.analysis.noise)
        return EarlyEnd{2, std::string(analysisTexts.noise.opAmp.empty() ? "--noise-band" : "--opamp-noise") +
                               ": only for an active cascade, not " + other};
    auto inputs = inputsOf(app, texts);
    if (auto* message = std::get_if<std::string>(&inputs)) return EarlyEnd{2, *message};
    request.inputs = std::get<record::DesignInputs>(std::move(inputs));
    if (const std::string refused = pictureRefused(request.outputs, request.inputs); !refused.empty())
        return EarlyEnd{2, refused};
    if (request.inputs.requirements.kind == filter::FilterKind::Active) {
        if (request.analysis.quality)
            return EarlyEnd{2, std::string(analysisTexts.quality.empty() ? "--esr" : "--q") +
                                   ": only for a ladder or an active cascade, not the Sallen-Key chain"};
        if (request.analysis.touchstone) return EarlyEnd{2, "--touchstone: only for a passive filter"};
    }
    return request;
}

}  // namespace varnel::tools
