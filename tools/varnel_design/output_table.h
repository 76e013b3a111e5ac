#pragma once
// Every output of varnel-design that an option names to a file: one entry
// each, with its option, its help, the circuits it takes and its writer.
// The options, the refusals and the writing of a run all go through this
// table, so that a new output is one entry here and its writer.

#include <memory>
#include <span>
#include <string>

#include "record/design_inputs.h"
#include "tools/varnel_design/request.h"
#include "tools/varnel_design/staged_files.h"

namespace varnel::tools {

struct AnalysedDesign;
struct CascadeDesign;
class ResultPicture;

// The three circuits a run designs, as bits of the set an output takes.
enum Circuit : unsigned { kLadder = 1, kChain = 2, kCascade = 4, kEveryCircuit = 7 };

// What a writer is given: a ladder or a Sallen-Key chain (inputs and design,
// with the analysis when asked), or a cascade.
struct DesignedCircuit {
    const record::DesignInputs* inputs = nullptr;
    const filter::Design* design = nullptr;
    const AnalysedDesign* analysed = nullptr;
    std::shared_ptr<ResultPicture> picture;
    const CascadeDesign* cascade = nullptr;
};

struct OutputEntry {
    OutputKind kind;
    const char* option;  // "--json"; the report has none (it goes to standard output without one)
    const char* help;
    unsigned circuits;   // of Circuit
    const char* notFor;  // why the other circuits have none
    FileProducer (*produce)(const DesignedCircuit& circuit);
};

std::span<const OutputEntry> outputTable();
const OutputEntry& outputEntry(OutputKind kind);

// The circuit a request asks for before it is designed.
Circuit circuitOf(const Request& request);

// The first output the circuit cannot give, in one line naming its option.
std::string outputRefused(const std::vector<OutputRequest>& outputs, Circuit circuit);

// The producer of every output asked, one staged file each.
std::vector<StagedFile> stagedOutputs(const std::vector<OutputRequest>& outputs, const DesignedCircuit& circuit);

}  // namespace varnel::tools
