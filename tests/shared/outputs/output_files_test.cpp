// The outputs of one run written as one, and each as its owner expects.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "shared/output_files.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as raw bytes. A missing or unreadable file gives an empty string, because
// the stream fails and the iterator range is empty.
std::string text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream creates or truncates the file and is closed at the end of the statement, so
// the content is on disk before the next line runs.
void write(const fs::path& file, const std::string& content) { std::ofstream(file, std::ios::binary) << content; }

// Lists only the direct entries, sorted so that comparisons do not depend on directory order.
// Links are listed under their own name and not followed, so a dangling link still appears.
std::vector<std::string> namesIn(const fs::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits. If stat
// fails, the zeroed struct gives 0.
unsigned modeOf(const fs::path& file) {
    struct stat status {};
    ::stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

// The display name is the last path component. It is the name that failure reports are compared
// against, for example "file" for none/file.
OutputFile output(const fs::path& target, const std::string& content) {
    return {target, bytesProducer(content), target.filename().string()};
}

// Each test gets its own empty directory, deleted afterwards, so files left by one test cannot
// reach another.
class OutputFiles : public ::testing::Test {
protected:
    void SetUp() override { directory_ = testing::freshDirectory("outputs"); }
    void TearDown() override { fs::remove_all(directory_); }
    fs::path directory_;
};

// Covers a replaced file with a restricted mode, a chain of two links, a dangling link whose
// target does not yet exist, and a name of the longest length. Links must stay links while the
// data goes to the file they finally name.
TEST_F(OutputFiles, ReplacedFilesKeepTheirModeAndLinksAreWrittenThrough) {
    write(directory_ / "private", "old");
    // Gives the file owner-only read and write, so the test can check that replacing it keeps mode
    // 0600 rather than taking the default mode of a new file.
    fs::permissions(directory_ / "private", fs::perms::owner_read | fs::perms::owner_write);
    write(directory_ / "real", "old");
    fs::create_symlink("real", directory_ / "link");
    fs::create_symlink("link", directory_ / "chain");
    fs::create_symlink("made", directory_ / "dangling");
    // 255 bytes is the longest file name common Linux file systems take for one path component.
    const std::string longest(255, 'L');

    const auto failure = writeOutputs({output(directory_ / "private", "new private"),
                                       output(directory_ / "chain", "through two links"),
                                       output(directory_ / "dangling", "made through the link"),
                                       output(directory_ / longest, "longest name")});
    // The streamed reason is evaluated only when the assertion fails, that is only when failure
    // holds a value, so it is never read from an empty result.
    ASSERT_FALSE(failure) << failure->reason;

    EXPECT_EQ(text(directory_ / "private"), "new private");
    EXPECT_EQ(modeOf(directory_ / "private"), 0600u);
    EXPECT_TRUE(fs::is_symlink(directory_ / "link"));
    EXPECT_TRUE(fs::is_symlink(directory_ / "chain"));
    EXPECT_EQ(text(directory_ / "real"), "through two links");
    EXPECT_TRUE(fs::is_symlink(directory_ / "dangling"));
    EXPECT_EQ(text(directory_ / "made"), "made through the link");
    EXPECT_EQ(text(directory_ / longest), "longest name");
    // Exactly these seven names means no temporary file was left behind. The long name sorts first
    // because 'L' has a lower code than any lowercase letter.
    EXPECT_EQ(namesIn(directory_),
              (std::vector<std::string>{longest, "chain", "dangling", "link", "made", "private", "real"}));
}

// Each case: one output of the run fails; the files of the others are as
// they were before the run, and nothing else is left in the directory.
struct FailingRun {
    // Description shown by PrintTo in test output.
    const char* what;
    // Stays absolute for /dev/full, so that one case writes outside the directory.
    fs::path failing;  // relative to the directory unless absolute
    // A fragment that must occur somewhere in the failure reason.
    const char* reason;
};

// Lets the test framework print the case's description instead of its raw bytes when a
// parameterised case fails.
void PrintTo(const FailingRun& run, std::ostream* out) { *out << run.what; }

class FailingRuns : public OutputFiles, public ::testing::WithParamInterface<FailingRun> {};

// Of the three outputs, "kept" would be replaced, "created" would be new and the failing one comes
// last. Afterwards "created" must be absent and "kept" must still hold its old bytes.
TEST_P(FailingRuns, LeaveEveryOtherOutputAsItWas) {
    const auto& run = GetParam();
    write(directory_ / "kept", "old");
    write(directory_ / "protected", "old");
    // Read-only for everyone, to test the file mode itself; the comment on the case list explains
    // why root still fails here.
    fs::permissions(directory_ / "protected", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(directory_ / "folder");
    // Taken before the run: kept, protected and folder. A leftover "created" or temporary file
    // would make the final comparison fail.
    const auto before = namesIn(directory_);

    // "none/file" becomes directory_/none/file, whose parent does not exist; "/dev/full" is used
    // as it is.
    const fs::path failing = run.failing.is_absolute() ? run.failing : directory_ / run.failing;
    const auto failure = writeOutputs(
        {output(directory_ / "kept", "new"), output(directory_ / "created", "new"), output(failing, "new")});
    ASSERT_TRUE(failure);
    // The failure names the output by its last component, so /dev/full is reported as "full".
    EXPECT_EQ(failure->name, failing.filename().string());
    EXPECT_NE(failure->reason.find(run.reason), std::string::npos) << failure->reason;
    // Reasons must fit on one line of a message.
    EXPECT_EQ(failure->reason.find('\n'), std::string::npos);
    EXPECT_EQ(text(directory_ / "kept"), "old");
    EXPECT_EQ(text(directory_ / "protected"), "old");
    EXPECT_EQ(namesIn(directory_), before);
}

// Parameter names may contain only letters, digits and underscores, so the cases are named case0
// to case3 instead of by their descriptions, which contain spaces.
INSTANTIATE_TEST_SUITE_P(
    Outputs, FailingRuns,
    ::testing::Values(FailingRun{"a device that is full, written last", "/dev/full", "No space left on device"},
                      // Root passes every permission check; the missing write bits still count.
                      FailingRun{"a write-protected file", "protected", "write-protected"},
                      FailingRun{"a directory", "folder", "is a directory"},
                      FailingRun{"a missing directory", "none/file", "No such file or directory"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(OutputFiles, AStreamIntoALinkToStandardOutputGoesToStandardOutputAndKeepsTheLink) {
    // The system's /dev/stdout in miniature: a link to the descriptor.
    fs::create_symlink("/proc/self/fd/1", directory_ / "stdout");
    // Keeps a copy of the real standard output so that it can be restored after the run.
    const int saved = ::dup(STDOUT_FILENO);
    // "w+" allows both writing and reading back. The test reads the file afterwards through its
    // own path.
    std::FILE* captured = std::fopen((directory_ / "captured").c_str(), "w+");
    ::dup2(::fileno(captured), STDOUT_FILENO);
    // Inside this process /proc/self/fd/1 now resolves to the captured file, so writing through
    // the link must reach that file.
    const auto failure = writeOutputs({output(directory_ / "stdout", "to standard output")});
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    // Closed only after descriptor 1 has been restored, so nothing is written to a closed file.
    std::fclose(captured);
    ASSERT_FALSE(failure) << failure->reason;
    EXPECT_TRUE(fs::is_symlink(directory_ / "stdout"));
    EXPECT_EQ(text(directory_ / "captured"), "to standard output");
    // Only the capture and the link remain. Had the link been replaced by a regular file,
    // is_symlink would fail.
    EXPECT_EQ(namesIn(directory_), (std::vector<std::string>{"captured", "stdout"}));
}

// Two runs storing into one directory put their files in place one after
// the other, so that a pair of files always comes from the same run.
TEST_F(OutputFiles, FilesArePutInPlaceOnlyWhileNoOtherRunStoresInTheDirectory) {
    write(directory_ / "picture", "old");
    // The test takes the exclusive lock on the directory itself, the way another storing run
    // holding it would.
    const int held = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The child shares the locked open file description. flock locks belong to that description,
    // so the lock is released only when every copy is closed.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(held);  // the lock stays with the test, not with a copy of its descriptor
        ::_exit(writeOutputs({output(directory_ / "picture", "new")}) ? 1 : 0);
    }
    // Gives the child time to reach the store. If it did not wait for the lock, "picture" would
    // already hold "new".
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(text(directory_ / "picture"), "old");
    int status = 0;
    // With WNOHANG, 0 means the child is still running, which here means blocked on the lock.
    EXPECT_EQ(::waitpid(child, &status, WNOHANG), 0) << "the run must wait for the other store";
    ::close(held);
    // Closing the test's descriptor releases the lock, so the child can now finish and the
    // blocking wait returns.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Exit code 0 means writeOutputs returned no failure.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(text(directory_ / "picture"), "new");
}

// One directory named in several ways is still one directory: its lock is
// taken once, so the run ends instead of waiting for itself.
TEST_F(OutputFiles, ADirectoryNamedInSeveralWaysIsLockedOnce) {
    fs::create_directory(directory_ / "sub");
    // "here" points back at the directory, so here/c lies in directory_ itself.
    fs::create_directory_symlink(".", directory_ / "here");
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);  // a run waiting for itself ends here, as a failure
        // Four spellings of one directory: plain, through sub/.., through the link, and relative
        // to the working directory.
        const auto failure = writeOutputs({output(directory_ / "a", "a"), output(directory_ / "sub/../b", "b"),
                                           output(directory_ / "here/c", "c"), output(fs::relative(directory_) / "d", "d")});
        ::_exit(failure ? 1 : 0);
    }
    int status = 0;
    // If the run deadlocks, SIGALRM ends the child by signal, so WIFEXITED is false and the
    // expectation below fails.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    // Each file must hold its own name, e.g. file "b" holds "b".
    for (const char* name : {"a", "b", "c", "d"}) EXPECT_EQ(text(directory_ / name), name);
}

// Outputs are told apart by the file they write into, not by their names.
TEST_F(OutputFiles, TwoOutputsIntoOneFileAreRefusedAndNothingIsWritten) {
    // a.json is the one real file. The symbolic link b.csv and the hard link "hard" both reach it.
    write(directory_ / "a.json", "old");
    fs::create_symlink("a.json", directory_ / "b.csv");
    fs::create_hard_link(directory_ / "a.json", directory_ / "hard");
    fs::create_directory(directory_ / "sub");
    struct Alias {
        fs::path first, second;
    };
    // In order, the pairs alias through a symbolic link, a hard link, a ".." path to a file that
    // does not yet exist, and a "./" spelling.
    const Alias aliases[] = {{"a.json", "b.csv"}, {"a.json", "hard"}, {"new", "sub/../new"}, {"b.csv", "./a.json"}};
    for (const Alias& alias : aliases) {
        const auto failure = writeOutputs({output(directory_ / alias.first, "first"),
                                           output(directory_ / alias.second, "second")});
        // ASSERT stops the loop at the first pair that is not refused, and names that pair.
        ASSERT_TRUE(failure) << alias.second;
        EXPECT_NE(failure->reason.find("is the same file as"), std::string::npos) << failure->reason;
        // Neither output may be written, not even the first one, and "new" must not be created.
        EXPECT_EQ(text(directory_ / "a.json"), "old") << alias.second;
        EXPECT_FALSE(fs::exists(directory_ / "new"));
    }
}

TEST_F(OutputFiles, StandardOutputTakesOneOutput) {
    // "-" names standard output, and /dev/stdout reaches the same file, so the second output is
    // refused.
    const auto failure = writeOutputs({output("-", ""), output("/dev/stdout", "")});
    ASSERT_TRUE(failure);
    // The reason names the later output first and says which spelling the earlier one used.
    EXPECT_EQ(failure->reason, "/dev/stdout: is the same file as standard output, given for -");
}

// For example, 7 gives "p7.svg".
std::string plotName(int k) {
    std::string name = "p";
    name += std::to_string(k);
    return name + ".svg";
}

// All or none holds for any number of outputs: a failure after a hundred
// replaced files puts every one of them back.
TEST_F(OutputFiles, AFailureAfterAHundredReplacedFilesPutsEveryOneBack) {
    // A hundred existing files that would all be replaced before the failing output is reached.
    std::vector<OutputFile> files;
    for (int k = 0; k < 100; ++k) {
        const fs::path file = directory_ / plotName(k);
        write(file, "old");
        files.push_back(output(file, "new"));
    }
    const auto before = namesIn(directory_);
    // /dev/full comes last, so its write fails only after every other file has been prepared.
    files.push_back(output("/dev/full", "new"));
    const auto failure = writeOutputs(files);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->reason.find("No space left on device"), std::string::npos) << failure->reason;
    for (int k = 0; k < 100; ++k) EXPECT_EQ(text(directory_ / plotName(k)), "old") << k;
    // No temporary or backup file may remain after putting the hundred files back.
    EXPECT_EQ(namesIn(directory_), before);
    // The same outputs without /dev/full must now succeed, which shows the failed run left nothing
    // that blocks a later one.
    files.pop_back();
    ASSERT_FALSE(writeOutputs(files));
    // Only the last file is checked; the set of names must stay unchanged.
    EXPECT_EQ(text(directory_ / "p99.svg"), "new");
    EXPECT_EQ(namesIn(directory_), before);
}

TEST_F(OutputFiles, AnInterruptDuringTheWritesLeavesNoTemporaryFile) {
    // Each signal gets a fresh child, and "kept" is rewritten first so every round starts from
    // "old".
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        write(directory_ / "kept", "old");
        const pid_t child = ::fork();
        if (child == 0) {
            // The producer of the second output raises the signal while the writes are under way,
            // after "kept" has been reached.
            const OutputProducer interrupted = [signal](const fs::path&) {
                ::raise(signal);
                return true;
            };
            // _exit is reached only if writeOutputs returns instead of being ended by the signal;
            // the test then fails on the status check.
            writeOutputs({output(directory_ / "kept", "new"), {directory_ / "second", interrupted, "second"}});
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must end by the same signal it received, not by a normal exit.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal;
        // Neither a temporary file nor "second" may remain after the interrupt.
        EXPECT_EQ(namesIn(directory_), std::vector<std::string>{"kept"}) << signal;
        EXPECT_EQ(text(directory_ / "kept"), "old");
    }
}

}  // namespace
}  // namespace varnel
