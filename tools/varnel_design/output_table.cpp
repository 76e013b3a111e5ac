#include "tools/varnel_design/output_table.h"

#include <array>

#include "record/design_record.h"
#include "record/gain_resistors.h"
#include "tools/schematic/schematic_kicad.h"
#include "tools/schematic/schematic_ltspice.h"
#include "tools/schematic/schematic_svg.h"
#include "tools/varnel_design/analysis_outputs.h"
#include "tools/varnel_design/analysis_report.h"
#include "tools/varnel_design/cascade_outputs.h"
#include "tools/varnel_design/parts_list.h"
#include "tools/varnel_design/port_outputs.h"
#include "tools/varnel_design/time_outputs.h"
#include "tools/varnel_design/report.h"
#include "tools/varnel_design/result_picture.h"
#include "tools/varnel_design/spice_netlist.h"

namespace varnel::tools {
namespace {

// The values the netlist and parts list give: the standard or fitted ones
// when the analysis asked for them.
const filter::Design& builtOf(const DesignedCircuit& c) {
    return c.analysed ? builtDesign(*c.design, c.analysed->analysis) : *c.design;
}

FileProducer report(const DesignedCircuit& c) {
    if (c.cascade) return bytesProducer(cascadeReport(*c.cascade));
    const std::string analysis =
        c.analysed ? analysisReport(*c.design, c.analysed->analysis) + stepReport(c.analysed->steps) +
                         (c.analysed->ports ? portReport(*c.analysed->ports) : "")
                   : schemeCheckReport(*c.design, exactCheck(*c.design, {}));
    return bytesProducer(designReport(*c.inputs, *c.design) + analysis);
}

FileProducer designRecord(const DesignedCircuit& c) {
    if (c.cascade) return bytesProducer(cascadeRecord(*c.cascade));
    auto record = record::recordWithGainResistors(record::recordOf(*c.inputs, *c.design), *c.design);
    if (c.analysed) {
        record["analysis"] = analysisRecord(*c.design, c.analysed->analysis);
        if (!c.analysed->steps.empty()) record["analysis"]["step"] = stepRecord<nlohmann::json>(c.analysed->steps);
        if (c.analysed->ports) record["analysis"]["ports"] = portRecord(*c.analysed->ports);
    }
    return bytesProducer(record.dump(2) + "\n");
}

FileProducer netlist(const DesignedCircuit& c) {
    if (c.cascade)
        return bytesProducer(
            cascadeNetlist(c.cascade->built(), c.cascade->analysis ? c.cascade->analysis->quality : std::nullopt,
                           c.cascade->analysis && c.cascade->analysis->noise ? &*c.cascade->analysis->noise : nullptr));
    const auto& lossy = c.analysed ? c.analysed->analysis.lossy : std::nullopt;
    return bytesProducer(spiceNetlist(builtOf(c), lossy ? lossy->ladder.losses : std::vector<filter::ElementLoss>{}));
}

FileProducer parts(const DesignedCircuit& c) {
    if (c.cascade) return bytesProducer(cascadePartsList(c.cascade->built()));
    return bytesProducer(partsList(builtOf(c)));
}

FileProducer picture(const DesignedCircuit& c) {
    return [picture = c.picture](const std::filesystem::path& path) { return picture->writePng(path); };
}

FileProducer pictureFile(const DesignedCircuit& c) {
    return [picture = c.picture](const std::filesystem::path& path) {
        return bytesProducer(picture->pictureFile())(path);
    };
}

// The drawing of the circuit whose values the netlist and parts list give,
// and the netlist's source and sweep for the schematics that simulate.
schematic::Schematic layoutOf(const DesignedCircuit& c) {
    return c.cascade ? schematic::layoutCascade(c.cascade->built()) : schematic::layoutDesign(builtOf(c));
}

std::string plainNetlistOf(const DesignedCircuit& c) {
    return c.cascade ? cascadeNetlist(c.cascade->built(), std::nullopt) : spiceNetlist(builtOf(c));
}

FileProducer schematicDrawing(const DesignedCircuit& c) { return bytesProducer(schematic::svgOf(layoutOf(c))); }

FileProducer kicadSchematic(const DesignedCircuit& c) {
    return bytesProducer(schematic::kicadOf(layoutOf(c), schematic::stimulusOf(plainNetlistOf(c))));
}

FileProducer ltspiceSchematic(const DesignedCircuit& c) {
    return bytesProducer(schematic::ltspiceOf(layoutOf(c), schematic::stimulusOf(plainNetlistOf(c))));
}

constexpr const char* kScreenOnly = "designer's result screen shows the Sallen-Key chain only";

// The report first: it is the output of a run that names none.
constexpr std::array<OutputEntry, 9> kOutputs{{
    {OutputKind::Report, nullptr, "the report", kEveryCircuit, "", report},
    {OutputKind::Json, "--json",
     "the design record: requirements, choices, order estimate, prototype, every element at full precision, Rin, "
     "Rout, gain",
     kEveryCircuit, "", designRecord},
    {OutputKind::Spice, "--spice",
     "a netlist for ngspice -b: the filter, an AC sweep and the attenuation in dB at every band edge", kEveryCircuit,
     "", netlist},
    {OutputKind::Picture, "--picture",
     "designer's result screen as a PNG, as designer records it on VGA (the status line without its prompt)",
     kLadder | kChain, kScreenOnly, picture},
    {OutputKind::PictureFile, "--obr", "the picture file exactly as designer stores it, for picprint",
     kLadder | kChain, kScreenOnly, pictureFile},
    {OutputKind::Parts, "--parts", "a parts list as CSV: designator, value, unit, role", kEveryCircuit, "", parts},
    {OutputKind::Schematic, "--schematic",
     "the circuit drawn as an SVG schematic: every part with its designator and value, the source and the load",
     kEveryCircuit, "", schematicDrawing},
    {OutputKind::KiCad, "--kicad",
     "the circuit as a KiCad 6 schematic (.kicad_sch): standard library symbols with the parts list's designators "
     "and values, wired as the netlist",
     kEveryCircuit, "", kicadSchematic},
    {OutputKind::LTspice, "--ltspice",
     "the circuit as an LTspice schematic (.asc): its standard symbols with the parts list's designators and values, "
     "the AC source and the .ac sweep",
     kEveryCircuit, "", ltspiceSchematic},
}};

}  // namespace

std::span<const OutputEntry> outputTable() { return kOutputs; }

const OutputEntry& outputEntry(OutputKind kind) {
    for (const OutputEntry& entry : kOutputs)
        if (entry.kind == kind) return entry;
    return kOutputs.front();
}

Circuit circuitOf(const Request& request) {
    if (request.cascade) return kCascade;
    return request.inputs.requirements.kind == filter::FilterKind::Active ? kChain : kLadder;
}

std::string outputRefused(const std::vector<OutputRequest>& outputs, Circuit circuit) {
    for (const OutputRequest& output : outputs) {
        const OutputEntry& entry = outputEntry(output.kind);
        if ((entry.circuits & circuit) == 0) return output.option + ": " + entry.notFor;
    }
    return {};
}

std::vector<StagedFile> stagedOutputs(const std::vector<OutputRequest>& outputs, const DesignedCircuit& circuit) {
    std::vector<StagedFile> files;
    for (const OutputRequest& output : outputs)
        files.push_back({output.path, outputEntry(output.kind).produce(circuit), output.option});
    return files;
}

}  // namespace varnel::tools
