#pragma once
// The designs the tests of varnel-design run: passive and active, every
// response, T and Pi, both approximations, odd and even orders, orders the
// user chose. Each is given three ways: as varnel-design's options, as the
// library's inputs, and as the keys that make the same design in designer
// (from the title screen to the closing prompt).

#include <ostream>
#include <string>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::testing {

struct DesignCase {
    const char* name;
    std::vector<std::string> arguments;
    filter::Requirements requirements;
    filter::DesignOptions options;
    std::string designerKeys;
    bool waitsForActiveButterworthMend = false;  // see kActiveButterworthNote
};

inline void PrintTo(const DesignCase& design, std::ostream* out) { *out << design.name; }

const std::vector<DesignCase>& designCases();

}  // namespace varnel::testing
