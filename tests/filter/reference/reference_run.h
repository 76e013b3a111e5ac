#pragma once
// Runs one of the reference scripts (scipy.signal, mpmath) with Debian's
// Python and gives back what it printed.
#include <string>

namespace varnel::filter::testing {

// `script` is a file of tests/filter/reference; `input` its standard input.
// Fails the calling test (and returns "") when the script fails.
std::string runReferenceScript(const std::string& script, const std::string& input);

}  // namespace varnel::filter::testing
