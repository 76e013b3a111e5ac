#pragma once
// The studio's design service: a design request in, everything the page
// shows out, as JSON. No request reads or writes a file: the request is the
// body, the answer is built in memory.

#include <atomic>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace varnel::web {

struct Answer {
    int status = 200;               // 200, 400 bad request, 422 no design
    nlohmann::ordered_json body;    // {"error": one line, "field": option} when refused
};

// A request body: {"options": {"approximation": "elliptic", "edges": "1k,1.3k", ...}}
// with varnel-design's option names and texts, or {"record": {...}}, a
// design record as --json writes it. With `withReport` the report of the
// asked analyses (standard values, fit, sensitivity, yield) comes along
// (the analysis request).
// `progress` is told of a yield run's trials.
using TrialProgress = std::function<void(int completedTrials, int totalTrials)>;
// Once *cancel turns true the fit keeps the best set found so far and the
// yield run starts no further trials; the answer is of what was found.
Answer designAnswer(const std::string& body, bool withReport, const TrialProgress& progress = {},
                    const std::atomic<bool>* cancel = nullptr);

// {"touchstone": text}: the ladder's S-parameters as varnel-design
// --touchstone writes them for the same request (--ref-ohm as "ref-ohm").
Answer touchstoneAnswer(const std::string& body);

// The largest body taken; a design request is a few hundred bytes, a record
// a few kilobytes.
constexpr std::size_t kLargestBodyBytes = 256 * 1024;
// A yield run in the studio is bounded so that no request holds a thread for long.
constexpr int kLargestTrials = 20000;

}  // namespace varnel::web
