#pragma once
// The files of one run written as one: all or none of them.
//
// Every output is first made in full: a regular file (or a new one) in a
// temporary file with a short name beside it, standard output, a device or a
// named pipe in memory. Only then do they go out: the regular files are
// renamed into place under a lock on their directories, so that two runs
// storing the same names never mix their files, and then the others are
// written into. A failure at any point removes the temporaries and puts back
// every file already replaced; an interrupt (SIGINT, SIGTERM, SIGHUP) removes
// the temporaries before the program ends.
//
// Files are treated as their owner expects: a replaced file keeps its
// permission bits (and its owner, when the run may set it), a file that may
// not be written (no write permission, even for root) is never replaced, and
// a symbolic link is written through to what it names, never replaced.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace varnel {

// Writes the whole content into the file at the path; false on failure.
using OutputProducer = std::function<bool(const std::filesystem::path&)>;

struct OutputFile {
    std::filesystem::path target;  // "-": standard output
    OutputProducer produce;
    std::string name;  // how messages name the output
};

struct OutputFailure {
    std::string name;    // of the output that failed
    std::string reason;  // one line: where, a colon and why
};

std::optional<OutputFailure> writeOutputs(const std::vector<OutputFile>& files);

// A producer that writes these bytes.
OutputProducer bytesProducer(std::span<const std::uint8_t> bytes);
OutputProducer bytesProducer(std::string bytes);

}  // namespace varnel
