#pragma once
// The resistors that set the gain of every op amp of a Sallen-Key chain: a
// non-inverting amplifier has A = 1 + RF / RG, RF from the output to the
// inverting input and RG from there to ground. RG is 10 kohm unless chosen,
// RF = (A - 1) RG. At A = 1 the op amp is a follower and needs neither; a
// gain below 1 cannot be set this way.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "varnel/filter/design.h"

namespace varnel::record {

constexpr double kDefaultGainGroundOhm = 10e3;

struct GainResistor {
    int section = 0;        // 1 at the output
    bool feedback = false;  // RF (output to inverting input) or RG (inverting input to ground)
    double valueOhm = 0;

    std::string designator() const;  // "RF1", "RG1"
    std::string role() const;        // "section 1, op amp feedback (gain)"
};

// RF and RG of every section, from section 1; none unless A > 1.
std::vector<GainResistor> gainResistors(const filter::SallenKeyChain& chain,
                                        double groundOhm = kDefaultGainGroundOhm);

// The design record with the gain resistors as its member "gainResistors"
// (designator, value, unit, section, placement "feedback" or "ground") where
// the chain has any.
nlohmann::ordered_json recordWithGainResistors(nlohmann::ordered_json record, const filter::Design& design);

}  // namespace varnel::record
