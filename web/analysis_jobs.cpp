#include "web/analysis_jobs.h"

#include <random>
#include <thread>

namespace varnel::web {
namespace {

// A name no client can guess, so that one cannot poll or cancel another's job.
std::string freshName() {
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    static const char digits[] = "0123456789abcdef";
    std::string name;
    for (int k = 0; k < 24; ++k) name += digits[generator() % 16];
    return name;
}

}  // namespace

std::variant<std::string, Answer> AnalysisJobs::start(std::string body) {
    if (running_->fetch_add(1) >= kMostRunningJobs) {
        running_->fetch_sub(1);
        return Answer{503, {{"error", "four analyses are running; wait for one, or cancel it"}, {"field", ""}}};
    }
    auto job = std::make_shared<Job>();
    std::string name = freshName();
    {
        std::lock_guard lock(mutex_);
        dropUntaken();
        jobs_[name] = job;
    }
    std::thread([job, running = running_, body = std::move(body)] {
        job->answer = designAnswer(
            body, true,
            [&job](int done, int total) {
                job->total = total;
                job->done = done;
            },
            &job->cancelled);
        if (job->cancelled && job->answer.status == 200) {
            // The answer is of the trials run before the cancel (the
            // report's yield says how many) and the best fit found by then.
            auto& answer = job->answer.body;
            answer["state"] = "cancelled";
            const int done = job->done, total = job->total;
            answer["trialsRun"] = done;
            answer["trialsAsked"] = total;
            const std::string trials = total > 0 ? "; the yield is of the " + std::to_string(done) + " trials run of " +
                                                       std::to_string(total) + " asked"
                                                 : "";
            answer["report"] = "Cancelled: what was found until then (a fit: the best set so far" + trials +
                               ").\n\n" + answer["report"].get<std::string>();
        }
        job->finishedAt = std::chrono::steady_clock::now();
        job->finished = true;
        running->fetch_sub(1);
    }).detach();
    return name;
}

std::optional<Answer> AnalysisJobs::poll(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto found = jobs_.find(name);
    if (found == jobs_.end()) return std::nullopt;
    const auto job = found->second;
    if (!job->finished) return Answer{202, {{"state", "running"}, {"done", job->done.load()}, {"total", job->total.load()}}};
    Answer answer = std::move(job->answer);
    jobs_.erase(found);
    return answer;
}

bool AnalysisJobs::cancel(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto found = jobs_.find(name);
    if (found == jobs_.end()) return false;
    found->second->cancelled = true;
    return true;
}

void AnalysisJobs::dropUntaken() {
    const auto now = std::chrono::steady_clock::now();
    std::erase_if(jobs_, [now](const auto& entry) {
        return entry.second->finished && now - entry.second->finishedAt > std::chrono::minutes(1);
    });
}

}  // namespace varnel::web
