#pragma once
// What a simulator needs beside the circuit: the source's AC amplitude and
// the sweep, as the SPICE netlist states them, so that a schematic written
// for another tool simulates as the netlist does.

#include <string>

namespace varnel::schematic {

struct Stimulus {
    std::string amplitude = "1";  // "AC <amplitude>" of the source
    std::string sweep;            // ".ac dec 200 500 6000"; empty if none
};

// Read from the netlist's source line ("Vsource src 0 AC 2") and its .ac line.
Stimulus stimulusOf(const std::string& netlist);

}  // namespace varnel::schematic
