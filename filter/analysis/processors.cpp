/*
 * Counts the processors this process may use and parses thread counts from text.
 * processorsAvailable starts from the hardware count and replaces it with the affinity mask's
 * count when that can be read. It then lowers the count to the control group's CPU quota if that
 * is smaller, and never returns less than 1. threadsFromEnvironment reads VARNEL_THREADS through
 * the same whole-number parser.
 */
#include "varnel/filter/analysis/processors.h"

#include <sched.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace varnel::filter {
namespace {

// Accepts only text that is entirely a base-10 integer. A leading space, a trailing character as
// in "12 ", or an empty string all give nullopt.
std::optional<long long> wholeNumber(std::string_view text) {
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

std::optional<int> processorsOfAffinity() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return std::nullopt;
    const int count = CPU_COUNT(&set);
    // A mask that reports zero processors is treated as unreadable, leaving the hardware count in
    // place.
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

std::string firstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The quota of the control group at the root of this process's view (a
// container's own), v2 first, then v1's pair of files.
std::optional<int> processorsOfControlGroup() {
    // "max 100000" fails the number parse of "max", and a missing file reads as an empty line with
    // no space. Both give nullopt, so the search falls through to v1.
    if (const auto quota = processorsOfQuota(firstLine("/sys/fs/cgroup/cpu.max"))) return quota;
    const std::string quota = firstLine("/sys/fs/cgroup/cpu/cpu.cfs_quota_us");
    const std::string period = firstLine("/sys/fs/cgroup/cpu/cpu.cfs_period_us");
    // A negative v1 quota (-1 when none is set) means no limit. The v1 pair is joined into the v2
    // "quota period" form so the same parser serves both.
    if (quota.empty() || period.empty() || quota.starts_with('-')) return std::nullopt;
    return processorsOfQuota(quota + " " + period);
}

}  // namespace

std::optional<int> processorsOfQuota(std::string_view cpuMax) {
    const auto space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto quota = wholeNumber(cpuMax.substr(0, space));
    const auto period = wholeNumber(cpuMax.substr(space + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    // Rounds up: "150000 100000" gives (150000 + 99999) / 100000 = 2.
    return static_cast<int>((*quota + *period - 1) / *period);
}

int processorsAvailable() {
    int count = static_cast<int>(std::thread::hardware_concurrency());
    if (const auto affinity = processorsOfAffinity()) count = *affinity;
    // The quota can only lower the count, never raise it above the affinity or hardware figure.
    if (const auto quota = processorsOfControlGroup(); quota && *quota < count) count = *quota;
    return count > 0 ? count : 1;
}

std::optional<int> threadCountOf(std::string_view text) {
    const auto count = wholeNumber(text);
    if (!count || *count < 1 || *count > kMostThreads) return std::nullopt;
    return static_cast<int>(*count);
}

int threadsFromEnvironment() {
    const char* text = std::getenv("VARNEL_THREADS");
    // 0 tells workerCount to use every available processor.
    if (text == nullptr || *text == '\0') return 0;
    if (const auto count = threadCountOf(text)) return *count;
    std::ostringstream line;
    line << "VARNEL_THREADS: allowed is a whole number 1.." << kMostThreads << ", not '" << text << "'";
    throw std::invalid_argument(line.str());
}

}  // namespace varnel::filter
