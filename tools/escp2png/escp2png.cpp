// escp2png [--ibm] [--dpi N] STREAM [OUT.png]: what a 9-needle printer would
// make of a byte stream picprint sent, as a PNG of the paper at N pixels per
// inch both ways (360 unless given), with that resolution in its pHYs chunk.
// The stream is read as an IBM printer reads it (--ibm) or as an EPSON one
// (--epson); without either, as the stream suggests. Without OUT the PNG goes beside the stream with the extension
// .png.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/printable_text.h"
#include "tools/bitmap_png/tool_output.h"
#include "tools/escp2png/escp_interpreter.h"

namespace {

using varnel::tools::PrinterModel;

constexpr const char* kUsage = "usage: escp2png [--ibm | --epson] [--dpi N] STREAM [OUT.png] (see escp2png(1))";

constexpr const char* kHelp =
    "Draws what a 9-needle printer would print from a byte stream picprint sent (such as LPT1.PRN),\n"
    "as a PNG of the paper, each dot a round needle dot.\n"
    "\n"
    "  --ibm, --epson  read the stream as an IBM or an EPSON printer does (they read the line\n"
    "                  spacing differently); without either, IBM where the stream uses IBM's\n"
    "                  spacing command, otherwise EPSON, and the choice is said on standard error\n"
    "  --dpi N         pixels per inch both ways, 36 to 720 (default 360)\n"
    "  OUT.png         default: the stream's name with the extension .png\n"
    "\n"
    "Exit status: 0 done, 1 the work failed, 2 bad usage.\n";

struct Command {
    std::optional<PrinterModel> model;  // empty: as the stream suggests
    bool help = false;
    int dotsPerInch = varnel::tools::kPreviewDotsPerInch;
    std::vector<std::string> files;
};

int refuse(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "escp2png: %s: %s\n", varnel::printableText(file).c_str(), reason.c_str());
    return 1;
}

std::optional<int> resolution(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < varnel::tools::kFewestPreviewDotsPerInch || value > varnel::tools::kMostPreviewDotsPerInch) {
        return std::nullopt;
    }
    return value;
}

// The command line, or empty after a one-line reason on standard error.
std::optional<Command> parse(const std::vector<std::string>& arguments) {
    Command command;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            command.help = true;
            return command;
        }
        if (argument == "--ibm" || argument == "--epson") {
            command.model = argument == "--ibm" ? PrinterModel::Ibm : PrinterModel::Epson;
        } else if (argument == "--dpi" || argument.rfind("--dpi=", 0) == 0) {
            const auto value = argument == "--dpi" ? (++i < arguments.size() ? arguments[i] : "") : argument.substr(6);
            const auto dotsPerInch = resolution(value);
            if (!dotsPerInch) {
                std::fprintf(stderr, "escp2png: --dpi takes a whole number from %d to %d; %s\n",
                             varnel::tools::kFewestPreviewDotsPerInch, varnel::tools::kMostPreviewDotsPerInch, kUsage);
                return std::nullopt;
            }
            command.dotsPerInch = *dotsPerInch;
        } else if (argument.size() > 1 && argument.front() == '-') {
            std::fprintf(stderr, "escp2png: unknown option %s; %s\n", varnel::printableText(argument).c_str(), kUsage);
            return std::nullopt;
        } else {
            command.files.push_back(argument);
        }
    }
    if (command.files.empty() || command.files.size() > 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return std::nullopt;
    }
    return command;
}

// At most one byte more than a stream may have, so that a stream too long is
// told without reading it all; only regular files, so that a directory, a
// device or a named pipe is never read from.
std::string readStream(const std::string& file, std::vector<std::uint8_t>& stream) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return "cannot be opened: " + std::string(std::strerror(errno));
    struct stat status {};
    std::string problem;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) problem = "not a regular file";
    stream.resize(varnel::tools::kLargestStreamBytes + 1);
    std::size_t filled = 0;
    while (problem.empty() && filled < stream.size()) {
        const ssize_t got = ::read(fd, stream.data() + filled, stream.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) problem = "cannot be read: " + std::string(std::strerror(errno));
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    stream.resize(filled);
    return problem;
}

}  // namespace

int main(int argc, char** argv) {
    const auto command = parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!command) return 2;
    if (command->help) {
        std::printf("%s\n\n%s", kUsage, kHelp);
        return 0;
    }
    const std::string& input = command->files[0];
    const std::filesystem::path output = command->files.size() == 2
                                             ? std::filesystem::path(command->files[1])
                                             : std::filesystem::path(input).replace_extension(".png");

    std::vector<std::uint8_t> stream;
    if (const auto problem = readStream(input, stream); !problem.empty()) return refuse(input, problem);
    const PrinterModel model = command->model.value_or(varnel::tools::likelyPrinterModel(stream));
    const auto page = varnel::tools::interpretPrinterStream(stream, model, command->dotsPerInch);
    if (!page.ok()) return refuse(input, page.error);
    for (const auto& note : page.notes) std::fprintf(stderr, "escp2png: %s: note: %s\n", varnel::printableText(input).c_str(), note.c_str());
    if (page.image.width == 0 || page.image.height == 0) return refuse(input, "nothing is printed");

    const auto png = varnel::tools::encodeInkPng(page.image, page.dotsPerInch, page.dotsPerInch);
    if (!png.error.empty()) return refuse(output.string(), png.error);
    if (const auto problem = varnel::tools::writeToolOutput(output, input, png.bytes); !problem.empty()) {
        return refuse(output.string(), problem);
    }
    // Said once the page is written, so that a failure stays one line.
    if (!command->model)
        std::fprintf(stderr, "escp2png: %s: read as %s; give %s to read it otherwise\n", input.c_str(),
                     model == PrinterModel::Ibm ? "an IBM stream (ESC A n then ESC 2)" : "an EPSON stream",
                     model == PrinterModel::Ibm ? "--epson" : "--ibm");
    return 0;
}
