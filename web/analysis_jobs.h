#pragma once
// Analyses that take a while (a yield run of many trials, a standard-value
// fit) as jobs: started by one request, their progress asked by the next
// ones, their answer taken when done. A cancelled job stops within a block
// of trials or one step of the fit and answers with what it found until
// then ("state": "cancelled"). Few run at once; answers nobody takes are
// dropped a minute after they are ready.

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "web/design_service.h"

namespace varnel::web {

constexpr int kMostRunningJobs = 4;

class AnalysisJobs {
public:
    // The job's name, or why none was started.
    std::variant<std::string, Answer> start(std::string body);
    // {"state": "running", "done": n, "total": m}, or the answer once, then
    // the job is gone; nothing for an unknown job.
    std::optional<Answer> poll(const std::string& name);
    // Tells the job to stop; false for an unknown job.
    bool cancel(const std::string& name);

private:
    void dropUntaken();  // with the mutex held
    struct Job {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> finished{false};
        std::atomic<bool> cancelled{false};
        Answer answer;  // once finished
        std::chrono::steady_clock::time_point finishedAt;  // set before `finished`
    };
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Job>> jobs_;
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace varnel::web
