#pragma once
// Work spread over the cores with the standard library's threads: indices
// handed out in blocks from one counter, the calling thread one of the
// workers. Callers keep their results per index or per thread, so that what
// they compute does not depend on the number of threads.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

#include "varnel/filter/analysis/processors.h"

namespace varnel::filter {

// `requested` threads, or for 0 every processor this process may run on;
// never more than there are blocks.
inline int workerCount(int requested, std::size_t count, std::size_t block) {
    const int available = requested > 0 ? requested : processorsAvailable();
    const std::size_t blocks = (count + block - 1) / block;
    return static_cast<int>(std::clamp<std::size_t>(blocks, 1, static_cast<std::size_t>(std::max(1, available))));
}

// Calls work(first, last, worker) for blocks [first, last) of [0, count)
// on `workers` threads, worker 0 being the caller's. Only worker 0 may
// throw; the others then end after their current block.
template <class Work>
void forEachBlock(std::size_t count, std::size_t block, int workers, Work&& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&](int worker) {
        for (std::size_t first = block * next++; first < count; first = block * next++)
            work(first, std::min(count, first + block), worker);
    };
    std::vector<std::jthread> helpers;
    for (int worker = 1; worker < workers; ++worker) helpers.emplace_back(run, worker);
    try {
        run(0);
    } catch (...) {
        // The caller's work stopped (an interrupt told through its progress):
        // the helpers take no further block and are joined on the way out.
        next = count;
        throw;
    }
}

}  // namespace varnel::filter
