#include "record/active_parts.h"

namespace varnel::record {

filter::EqualParts defaultEqualParts(filter::Response response, double gain) {
    if (gain != 1) return filter::EqualParts::Capacitors;
    return response == filter::Response::HighPass ? filter::EqualParts::Capacitors : filter::EqualParts::Resistors;
}

double defaultCommonValue(filter::EqualParts equal) {
    return equal == filter::EqualParts::Resistors ? 10e3 : 10e-9;
}

bool belowLaterSectionFloor(filter::EqualParts equal, double value) {
    return value <= (equal == filter::EqualParts::Resistors ? 0.9 : 0.9e-12);
}

std::string commonValueRange(filter::EqualParts equal) {
    return equal == filter::EqualParts::Resistors ? "0.9 ohm < R < 10 Gohm with equal resistors"
                                                  : "0.9 pF < C < 10 mF with equal capacitors";
}

std::string chosenPartsNote(filter::EqualParts equal, const std::string& capacitorsChoice,
                            const std::string& resistorsChoice) {
    return " (chosen for this filter; " +
           (equal == filter::EqualParts::Resistors ? capacitorsChoice + " takes farads)"
                                                   : resistorsChoice + " takes ohms)");
}

}  // namespace varnel::record
