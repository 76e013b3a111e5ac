#pragma once
// How many workers a long run takes: the processors this process may run on
// (its affinity mask, and the CPU quota of its control group, whichever is
// fewer), unless the caller or VARNEL_THREADS names a number.
#include <optional>
#include <string>
#include <string_view>

namespace varnel::filter {

inline constexpr int kMostThreads = 1024;

// The processors this process may run on, at least 1.
int processorsAvailable();

// The whole processors a control group's CPU quota allows: cgroup v2's
// cpu.max ("max 100000" or "150000 100000") rounded up, nullopt for no quota
// or a text that is not one.
std::optional<int> processorsOfQuota(std::string_view cpuMax);

// A thread count as entered, 1..kMostThreads; nullopt otherwise.
std::optional<int> threadCountOf(std::string_view text);

// VARNEL_THREADS read: 0 when it is unset or empty (every processor available),
// else its count; a bad value throws std::invalid_argument with one line
// naming the variable.
int threadsFromEnvironment();

}  // namespace varnel::filter
