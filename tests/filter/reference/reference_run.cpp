/*
 * Runs a Python reference script and returns what it printed. The input text goes to a file in a
 * fresh directory, python3 reads that file as standard input through a popen shell command, and
 * standard output is collected in 4096-byte reads until end of file. If the script cannot start or
 * exits with a nonzero status, the calling test gets a non-fatal failure and the function returns
 * an empty string.
 */
#include "tests/filter/reference/reference_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/program_run.h"

namespace varnel::filter::testing {

std::string runReferenceScript(const std::string& script, const std::string& input) {
    const auto directory = varnel::testing::freshDirectory("reference-" + script);
    const auto inputFile = directory / "input.txt";
    std::ofstream(inputFile) << input;
    const auto scriptFile = varnel::testing::sourceDir() / "tests/filter/reference" / script;
    const std::string command = "/usr/bin/python3 '" + scriptFile.string() + "' < '" + inputFile.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot start " << command;
        return "";
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
    const int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << command << " failed with status " << status;
        return "";
    }
    return output;
}

}  // namespace varnel::filter::testing
