#include "tools/varnel_design/progress_bar.h"

#include <unistd.h>

#include <string>

namespace varnel::tools {
namespace {

constexpr auto kQuietTime = std::chrono::seconds(1);
constexpr int kBarWidth = 40;

}  // namespace

ProgressBar::ProgressBar(const char* label)
    : label_(label), terminal_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    if (shown_) std::fputs("\r\033[K", stderr);
}

void ProgressBar::operator()(int done, int total) {
    if (!terminal_ || total <= 0) return;
    if (!shown_ && (done == total || std::chrono::steady_clock::now() - start_ < kQuietTime)) return;
    const int percent = static_cast<int>(100LL * done / total);
    if (shown_ && percent == shownPercent_) return;
    shown_ = true;
    shownPercent_ = percent;
    const int filled = static_cast<int>(static_cast<long long>(kBarWidth) * done / total);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kBarWidth - filled), '.');
    std::fprintf(stderr, "\r%s [%s] %3d %%", label_, bar.c_str(), percent);
    std::fflush(stderr);
}

}  // namespace varnel::tools
