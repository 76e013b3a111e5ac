#pragma once
// A progress bar for long runs on standard error: drawn only when standard
// error is a terminal and the run has taken longer than a second, and
// cleared when the run is complete.

#include <chrono>
#include <cstdio>

namespace varnel::tools {

class ProgressBar {
public:
    explicit ProgressBar(const char* label);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void operator()(int done, int total);

private:
    const char* label_;
    bool terminal_ = false;
    bool shown_ = false;
    int shownPercent_ = -1;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace varnel::tools
