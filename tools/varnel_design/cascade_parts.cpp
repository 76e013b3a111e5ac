// The parts list of a cascade, as CSV: every part of every section and its
// op-amps.

#include "tools/varnel_design/cascade_outputs.h"

#include "tools/varnel_design/element_text.h"

namespace varnel::tools {

std::string cascadePartsList(const filter::ActiveCascade& cascade) {
    std::string csv = "designator,value,unit,role\r\n";
    for (std::size_t k = 0; k < cascade.sections.size(); ++k) {
        const filter::ActiveSection& s = cascade.sections[k];
        for (const filter::SectionPart& part : s.parts)
            csv += designatorOf(part, k) + "," + fullPrecision(part.value) + "," +
                   (part.kind == filter::PartKind::Resistor ? "ohm" : "F") + ",\"section " + std::to_string(k + 1) +
                   ", " + sectionWords(s) + "\"\r\n";
        std::string amplifiers = std::to_string(k + 1);
        amplifiers.insert(0, 1, 'U');
        csv += amplifiers + "," + std::to_string(s.amplifiers.size()) + ",op-amps,\"section " + std::to_string(k + 1) +
               "\"\r\n";
    }
    return csv;
}

}  // namespace varnel::tools
