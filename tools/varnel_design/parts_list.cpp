#include "tools/varnel_design/parts_list.h"

#include "record/element_list.h"
#include "record/gain_resistors.h"
#include "tools/varnel_design/element_text.h"

namespace varnel::tools {
namespace {

std::vector<record::NamedElement> elementsOf(const filter::Design& design) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&design.result)) return record::namedElements(*ladder);
    if (const auto* chain = std::get_if<filter::SallenKeyChain>(&design.result)) return record::namedElements(*chain);
    return {};
}

}  // namespace

std::string partsList(const filter::Design& design) {
    std::string csv = "designator,value,unit,role\r\n";
    for (const auto& element : elementsOf(design)) {
        // Roles hold commas, so they are quoted; they never hold quotes.
        csv += element.designator() + "," + fullPrecision(element.value) + "," + record::baseUnitOf(element.kind) +
               ",\"" + roleOf(element) + "\"\r\n";
    }
    if (const auto* chain = std::get_if<filter::SallenKeyChain>(&design.result))
        for (const auto& resistor : record::gainResistors(*chain))
            csv += resistor.designator() + "," + fullPrecision(resistor.valueOhm) + ",ohm,\"" + resistor.role() +
                   "\"\r\n";
    return csv;
}

}  // namespace varnel::tools
