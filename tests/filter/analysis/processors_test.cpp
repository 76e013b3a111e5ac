// The workers a long run takes by default: the processors this process may
// run on, narrowed by its affinity mask and its control group's quota, and
// the counts a user may ask for.

#include <gtest/gtest.h>
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "varnel/filter/analysis/parallel.h"
#include "varnel/filter/analysis/processors.h"

namespace varnel::filter {
namespace {

// The count `nproc` reports, the coreutils' reading of the affinity mask.
int nprocCount() {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen("nproc", "r"), ::pclose);
    int count = 0;
    return pipe && std::fscanf(pipe.get(), "%d", &count) == 1 ? count : -1;
}

TEST(Processors, TheDefaultFollowsTheAffinityMask) {
    cpu_set_t saved;
    ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
    EXPECT_LE(processorsAvailable(), nprocCount());
    int first = 0;
    while (!CPU_ISSET(first, &saved)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);  // as under taskset -c FIRST
    const int narrowed = processorsAvailable();
    const int workers = workerCount(0, 100'000, 1);
    const int nproc = nprocCount();
    const int asked = workerCount(3, 100'000, 1);
    sched_setaffinity(0, sizeof saved, &saved);
    EXPECT_EQ(narrowed, 1);
    EXPECT_EQ(nproc, 1);
    EXPECT_EQ(workers, 1);
    EXPECT_EQ(asked, 3);  // a number asked for is taken as it is
}

TEST(Processors, QuotaIsRoundedUpToWholeProcessors) {
    const struct {
        const char* cpuMax;
        std::optional<int> processors;
    } cases[] = {{"max 100000", std::nullopt}, {"100000 100000", 1}, {"50000 100000", 1},
                 {"150000 100000", 2},         {"400000 100000", 4}, {"", std::nullopt},
                 {"-1 100000", std::nullopt},  {"5000", std::nullopt}, {"1x 100000", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(processorsOfQuota(c.cpuMax), c.processors) << c.cpuMax;
}

TEST(Processors, ThreadCountsAreWholeNumbersUpToTheLimit) {
    const struct {
        const char* text;
        std::optional<int> count;
    } cases[] = {{"1", 1},           {"1024", 1024},         {"0", std::nullopt},   {"1025", std::nullopt},
                 {"-2", std::nullopt}, {"2x", std::nullopt}, {" 2", std::nullopt},  {"", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(threadCountOf(c.text), c.count) << c.text;
}

TEST(Processors, TheVariableGivesTheCountOrOneLineWhyNot) {
    const char* before = std::getenv("VARNEL_THREADS");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ::unsetenv("VARNEL_THREADS");
    EXPECT_EQ(threadsFromEnvironment(), 0);
    ::setenv("VARNEL_THREADS", "3", 1);
    EXPECT_EQ(threadsFromEnvironment(), 3);
    ::setenv("VARNEL_THREADS", "0", 1);
    try {
        threadsFromEnvironment();
        ADD_FAILURE() << "0 taken";
    } catch (const std::invalid_argument& problem) {
        EXPECT_STREQ(problem.what(), "VARNEL_THREADS: allowed is a whole number 1..1024, not '0'");
    }
    if (saved) ::setenv("VARNEL_THREADS", saved->c_str(), 1);
    else ::unsetenv("VARNEL_THREADS");
}

}  // namespace
}  // namespace varnel::filter
