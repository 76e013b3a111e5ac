// Replays every recorded designer session and demands the same run: every
// screen snapshot and its picture, the last screen printed at the end, and
// every stored picture file, byte for byte. What differs is written to
// corpus-differences/SESSION/ in the build's test folder and named in the
// failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/designer/corpus/sha256.h"
#include "tests/support/program_run.h"

namespace varnel {
namespace {

namespace fs = std::filesystem;
using testing::buildDir;
using testing::freshDirectory;
using testing::sha256Hex;
using testing::sourceDir;

fs::path corpusDir() { return sourceDir() / "tests/designer/corpus"; }

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The names of the sessions/*.keys files, separated by commas.
std::vector<std::string> sessionNames() {
    std::vector<std::string> names;
    std::istringstream list(VARNEL_CORPUS_SESSIONS);
    for (std::string name; std::getline(list, name, ',');) names.push_back(name);
    return names;
}

// The graphics adapter a session runs on is named by the end of its name.
std::string adapterOf(const std::string& session) {
    if (session.ends_with("_egamono")) return "egamono";
    if (session.ends_with("_ega")) return "ega";
    return "vga";
}

// File name (relative to the session's recording) -> SHA-256, for one session.
using Digests = std::map<std::string, std::string>;

Digests recordedDigests(const std::string& session) {
    Digests digests;
    std::ifstream in(corpusDir() / "digests.sha256");
    const std::string prefix = session + "/";
    std::string digest, path;
    while (in >> digest >> path)
        if (path.starts_with(prefix)) digests[path.substr(prefix.size())] = digest;
    return digests;
}

// Every regular file of a folder by name, read whole.
std::map<std::string, std::string> filesIn(const fs::path& folder, const std::string& extension = "") {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files[entry.path().filename().string()] = readFile(entry.path());
    return files;
}

class CorpusSession : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { fs::remove_all(differences()); }

    fs::path differences() const { return buildDir() / "tests/corpus-differences" / GetParam(); }

    // Keeps the file of the new run where it can be looked at and says which
    // one it is.
    void reportDifference(const std::string& file, const std::string& bytes, const std::string& what) {
        fs::create_directories(differences());
        const auto kept = differences() / file;
        std::ofstream(kept, std::ios::binary) << bytes;
        ADD_FAILURE() << GetParam() << ": " << file << " " << what << "; the new one is " << kept.string();
    }

    void compareRecording(const std::map<std::string, std::string>& recorded) {
        const auto reference = recordedDigests(GetParam());
        ASSERT_FALSE(reference.empty()) << "no digests recorded for " << GetParam();
        for (const auto& [file, digest] : reference)
            if (!recorded.contains(file))
                ADD_FAILURE() << GetParam() << ": " << file << " was recorded before but not now";
        for (const auto& [file, bytes] : recorded) {
            const auto known = reference.find(file);
            if (known == reference.end())
                reportDifference(file, bytes, "is new");
            else if (sha256Hex(bytes) != known->second)
                reportDifference(file, bytes, "differs from the one recorded before");
        }
    }

    void comparePictures(const std::map<std::string, std::string>& stored) {
        const auto reference = filesIn(corpusDir() / "pictures" / GetParam());
        for (const auto& [file, bytes] : reference)
            if (!stored.contains(file)) ADD_FAILURE() << GetParam() << ": picture " << file << " was not stored";
        for (const auto& [file, bytes] : stored) {
            const auto known = reference.find(file);
            if (known == reference.end())
                reportDifference(file, bytes, "is a picture that was not stored before");
            else if (bytes != known->second)
                reportDifference(file, bytes, "differs from the picture stored before");
        }
    }
};

TEST_P(CorpusSession, RunsAsRecorded) {
    const auto session = GetParam();
    const auto work = freshDirectory("corpus-work-" + session);
    const auto record = freshDirectory("corpus-record-" + session);
    const auto keys = readFile(corpusDir() / "sessions" / (session + ".keys"));

    const auto run = testing::runProgram(
        "designer", keys, {{"VARNEL_RECORD", record.string()}, {"VARNEL_ADAPTER", adapterOf(session)}}, work);
    EXPECT_EQ(run.status, 0) << run.err;

    auto recorded = filesIn(record);
    recorded["stdout"] = run.out;
    compareRecording(recorded);
    comparePictures(filesIn(work, ".OBR"));

    fs::remove_all(work);
    fs::remove_all(record);
}

INSTANTIATE_TEST_SUITE_P(designer_corpus, CorpusSession, ::testing::ValuesIn(sessionNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace varnel
