#include "tools/schematic/stimulus.h"

#include <sstream>

namespace varnel::schematic {

Stimulus stimulusOf(const std::string& netlist) {
    Stimulus stimulus;
    std::istringstream lines(netlist);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, from, to, ac, amplitude;
        words >> first;
        if (first == "Vsource" && words >> from >> to >> ac >> amplitude && ac == "AC") stimulus.amplitude = amplitude;
        else if (first == ".ac" && stimulus.sweep.empty()) stimulus.sweep = line;
    }
    return stimulus;
}

}  // namespace varnel::schematic
