#include "tools/varnel_design/design_run.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "record/design_outcome.h"
#include "record/design_record.h"
#include "record/gain_resistors.h"
#include "varnel/filter/coupled_resonators.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"
#include "varnel/filter/terminated_ladder.h"
#include "shared/printable_text.h"
#include "tools/varnel_design/options.h"
#include "tools/varnel_design/output_table.h"
#include "tools/varnel_design/analysis_outputs.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/cascade_run.h"
#include "tools/varnel_design/conditioning_refusal.h"
#include "tools/varnel_design/element_text.h"
#include "tools/varnel_design/parts_list.h"
#include "tools/varnel_design/record_file.h"
#include "tools/varnel_design/report.h"
#include "tools/varnel_design/result_picture.h"
#include "tools/varnel_design/spice_netlist.h"
#include "tools/varnel_design/staged_files.h"

namespace varnel::tools {
namespace {

int fail(const std::string& line) {
    std::fprintf(stderr, "varnel-design: %s\n", printableText(line).c_str());
    return 1;
}

// Where the sections cannot reach the Q of their poles, which one, the Q
// it needs and what to change; otherwise designer's words and why.
std::string noSolutionText(const filter::NoSolution& failure, const record::DesignInputs& inputs,
                           const filter::Design& design) {
    const auto& active = inputs.options.active;
    // Singular section equations are no matter of Q: the chosen parts and gain
    // make the equations degenerate, and the solver says so.
    const auto shortfall = failure.reason == filter::NoSolutionReason::SingularJacobian
                               ? std::nullopt
                               : filter::diagnoseNoSolution(design.requirements, design.estimate, design.order, active);
    if (shortfall) {
        const bool capacitors = active.equal == filter::EqualParts::Capacitors;
        char needs[160];
        std::snprintf(needs, sizeof needs, "section %d needs Q = %.3g, more than equal %s reach at gain %s",
                      shortfall->section, shortfall->neededQ, capacitors ? "capacitors" : "resistors",
                      fullPrecision(active.gain).c_str());
        std::string remedy;
        if (shortfall->leastGain > 0) remedy = "--gain " + fullPrecision(shortfall->leastGain) + " or more";
        if (shortfall->otherPartsSolve)
            remedy += std::string(remedy.empty() ? "" : ", or ") + (capacitors ? "--equal r" : "--equal c");
        return std::string("no solution for chosen values: ") + needs + "; use " + remedy;
    }
    std::string why;
    switch (failure.reason) {
        case filter::NoSolutionReason::StepLimit: why = "the iteration did not settle within 200 steps"; break;
        case filter::NoSolutionReason::SingularJacobian: why = "the section equations became singular"; break;
        default: why = "an element value overflowed or vanished"; break;
    }
    return "No solution for chosen values (" + why + "). Try to change amplification (--gain) or values of "
           "elements (--value, --section-values).";
}

// A chosen order may fall short of the scheme; the estimated one meets it.
void warnOfAMissedScheme(const record::DesignInputs& inputs, const filter::Design& design) {
    if (inputs.options.order == 0) return;
    warnOfMissedScheme(design.order, exactCheck(design, {}));
}

// The analyses a Sallen-Key chain cannot take, refused for a chain read from
// a record as they are for one asked on the command line.
std::string chainRefusal(const AnalysisRequest& analysis, const record::DesignInputs& inputs) {
    if (inputs.requirements.kind != filter::FilterKind::Active) return {};
    if (analysis.quality)
        return std::string(analysis.quality->inductorQ || analysis.quality->capacitorQ ? "--q" : "--esr") +
               ": only for a ladder or an active cascade, not the Sallen-Key chain";
    if (analysis.touchstone) return "--touchstone: only for a passive filter";
    return {};
}

}  // namespace

int runDesign(const Request& request) {
    if (request.cascade) return runCascade(request);
    record::DesignInputs inputs = request.inputs;
    if (request.recordFile) {
        auto read = readRecordFile(*request.recordFile);
        if (const auto* problem = std::get_if<std::string>(&read)) return fail(*problem);
        if (auto* cascade = std::get_if<record::CascadeResult>(&read))
            return runCascadeFromRecord(request, std::move(*cascade));
        inputs = std::get<record::DesignInputs>(read);
        if (const std::string refused = chainRefusal(request.analysis, inputs); !refused.empty()) {
            std::fprintf(stderr, "varnel-design: --from: %s\n", refused.c_str());
            return 2;
        }
    }
    if (const std::string refused = pictureRefused(request.outputs, inputs); !refused.empty()) {
        std::fprintf(stderr, "varnel-design: %s\n", refused.c_str());
        return 2;
    }
    if (request.analysis.noise) {
        std::fprintf(stderr, "varnel-design: --from: the noise (--opamp-noise, --noise-band) is of active cascades only\n");
        return 2;
    }
    if (const auto problem = record::orderBeyondLimit(inputs)) return fail(*problem);
    filter::Design design;
    try {
        design = filter::design(inputs.requirements, inputs.options);
    } catch (const filter::SynthesisError& problem) {
        const int order = inputs.options.order != 0 ? inputs.options.order
                                                    : filter::estimateOrder(inputs.requirements).order;
        return fail("the " + familyName(inputs.requirements.approximation) + " function of order " +
                    std::to_string(order) + " has " + problem.what() + "; choose another order");
    } catch (const filter::CouplingError& problem) {
        return fail(std::string("--ladder: ") + problem.what());
    } catch (const filter::LoadError& problem) {
        return fail(std::string("--load: ") + problem.what());
    } catch (const std::invalid_argument& problem) {
        return fail(std::string("the scheme makes no filter: ") + problem.what());
    }
    if (const auto* failure = std::get_if<filter::NoSolution>(&design.result))
        return fail(noSolutionText(*failure, inputs, design));
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result); ladder && !filter::isRealisable(*ladder))
        return fail("the element values overflow or vanish for these requirements; no ladder can be built");
    if (!request.analysis.plots.empty())
        if (const std::string problem = plotRangeProblem(design.requirements); !problem.empty())
            return fail("--plot: " + problem);
    if (!filter::isComputed(exactCheck(design, {}))) return fail(kBeyondDoubles);
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result))
        if (const std::string refused = conditioningRefusal(inputs, design, *ladder); !refused.empty())
            return fail(refused);
    if (!request.analysis.portPlots.empty() && !std::holds_alternative<filter::Ladder>(design.result))
        return fail("--plot-ports: only a ladder has ports to draw, not a Sallen-Key chain");
    const auto analysed = analyse(design, request.analysis);
    if (analysed && analysed->analysis.lossy && !filter::isComputed(analysed->analysis.lossy->check))
        return fail(std::string(request.analysis.quality->inductorQ || request.analysis.quality->capacitorQ ? "--q"
                                                                                                            : "--esr") +
                    ": " + kLossyBeyondDoubles);
    DesignedCircuit circuit;
    circuit.inputs = &inputs;
    circuit.design = &design;
    circuit.analysed = analysed ? &*analysed : nullptr;
    circuit.picture = std::make_shared<ResultPicture>(inputs, design);
    std::vector<StagedFile> files = stagedOutputs(request.outputs, circuit);
    if (analysed) addAnalysisFiles(files, request, inputs, design, *analysed);
    if (const auto failure = writeStaged(files)) return fail(failure->name + " " + failure->reason);
    // Warnings only once the run has succeeded: a failed run ends in its one line.
    warnOfAMissedScheme(inputs, design);
    const bool reported =
        std::any_of(files.begin(), files.end(), [](const StagedFile& file) { return file.name == "report"; });
    if (!reported)
        for (const std::string& warning : valueWarnings(design))
            std::fprintf(stderr, "varnel-design: %s\n", warning.c_str());
    return 0;
}

}  // namespace varnel::tools
