#include "record/gain_resistors.h"

namespace varnel::record {

std::string GainResistor::designator() const {
    return std::string(feedback ? "RF" : "RG") + std::to_string(section);
}

std::string GainResistor::role() const {
    return "section " + std::to_string(section) +
           (feedback ? ", op amp feedback (gain)" : ", op amp inverting input to ground (gain)");
}

std::vector<GainResistor> gainResistors(const filter::SallenKeyChain& chain, double groundOhm) {
    std::vector<GainResistor> resistors;
    if (!(chain.gain > 1)) return resistors;
    for (const auto& section : chain.sections) {
        resistors.push_back({section.number, true, (chain.gain - 1) * groundOhm});
        resistors.push_back({section.number, false, groundOhm});
    }
    return resistors;
}

nlohmann::ordered_json recordWithGainResistors(nlohmann::ordered_json record, const filter::Design& design) {
    const auto* chain = std::get_if<filter::SallenKeyChain>(&design.result);
    if (!chain || gainResistors(*chain).empty()) return record;
    auto& list = record["gainResistors"] = nlohmann::ordered_json::array();
    for (const auto& resistor : gainResistors(*chain))
        list.push_back({{"designator", resistor.designator()},
                        {"value", resistor.valueOhm},
                        {"unit", "ohm"},
                        {"section", resistor.section},
                        {"placement", resistor.feedback ? "feedback" : "ground"}});
    return record;
}

}  // namespace varnel::record
