#pragma once
// Analyses that take a while (a yield run of many trials) as jobs: started
// by one request, their progress asked by the next ones, their answer taken
// when done, or given up. A given-up run finishes its trials unseen (the
// trials cannot be stopped midway); its answer is dropped. Few run at once.

#include <atomic>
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
    bool cancel(const std::string& name);

private:
    struct Job {
        std::atomic<int> done{0};
        std::atomic<int> total{0};
        std::atomic<bool> finished{false};
        Answer answer;  // once finished
    };
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<Job>> jobs_;
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace varnel::web
