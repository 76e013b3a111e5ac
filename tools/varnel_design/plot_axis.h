#pragma once
// The frequency axis of the response plot: the window it shows, the
// frequencies its curves are computed at, and its ticks.
//
// The window shows the whole pass band with the edges and their
// surroundings: a low-pass from well below its pass-band edge, a high-pass
// to well above it, a band filter around both of its outer edges; it widens
// to take in every frequency the report names (the worst pass-band and least
// stop-band points). The curves are computed densely over the window set by
// the edges and more coarsely over every band the scheme check searches, so
// that a named point the window had to widen for still lies on a curve.

#include <span>
#include <string>
#include <vector>

#include "varnel/filter/design.h"

namespace varnel::tools {

struct FrequencyWindow {
    double fromHz = 0;
    double toHz = 0;
};

// The window set by the edges alone.
FrequencyWindow edgeWindow(const filter::Requirements& requirements);
// The edges' window widened to take in `namedHz` with a little room.
FrequencyWindow plotWindow(const filter::Requirements& requirements, std::span<const double> namedHz);

// The frequencies the plot's curves are computed at, ascending.
std::vector<double> plotSamplesHz(const filter::Requirements& requirements);

struct FrequencyTick {
    double hz = 0;
    bool labelled = false;
    std::string label;  // "1.5 kHz"; empty when not labelled
};

// Ticks from `fromHz` to `toHz` on an axis `axisChars` label characters
// long, labelled as densely as the labels stay a character and a half apart:
// decades and their 1-2-5 (or denser) marks over a wide window, evenly
// spaced round frequencies over a narrow one, where no decade mark falls.
// At least two ticks are labelled.
std::vector<FrequencyTick> frequencyTicks(double fromHz, double toHz, double axisChars);

// A frequency as a tick label: "500 Hz", "1.5 kHz", "10.65 MHz".
std::string tickLabel(double hz);

}  // namespace varnel::tools
