#include "tools/schematic/stimulus.h"

#include <sstream>

namespace varnel::schematic {

Stimulus stimulusOf(const std::string& netlist) {
    Stimulus stimulus;
    std::istringstream lines(netlist);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string first, from, to;
        words >> first;
        if (first == "Vsource" && words >> from >> to) {
            // "Vsource in 0 DC 0 AC 2": the amplitude follows AC, whatever comes before.
            for (std::string word, amplitude; words >> word;)
                if (word == "AC" && words >> amplitude) stimulus.amplitude = amplitude;
        } else if (first == ".ac" && stimulus.sweep.empty()) {
            stimulus.sweep = line;
        }
    }
    return stimulus;
}

}  // namespace varnel::schematic
