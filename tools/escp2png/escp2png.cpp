// escp2png [--ibm] STREAM [OUT.png]: what a 9-needle printer would make of a
// byte stream picprint sent, as a PNG with the paper's resolution in its pHYs
// chunk. The stream is read as an EPSON printer reads it, with --ibm as an IBM
// printer does. Without OUT the PNG goes beside the stream with the extension
// .png.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "shared/picture_file.h"
#include "tools/escp2png/escp_interpreter.h"

namespace {

int refuse(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "escp2png: %s: %s\n", file.c_str(), reason.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    auto model = varnel::tools::PrinterModel::Epson;
    if (!arguments.empty() && (arguments.front() == "--ibm" || arguments.front() == "--epson")) {
        if (arguments.front() == "--ibm") model = varnel::tools::PrinterModel::Ibm;
        arguments.erase(arguments.begin());
    }
    if (arguments.empty() || arguments.size() > 2) {
        std::fprintf(stderr, "usage: escp2png [--ibm] STREAM [OUT.png]\n");
        return 2;
    }
    const std::string input = arguments[0];
    const std::filesystem::path output = arguments.size() == 2 ? std::filesystem::path(arguments[1])
                                                               : std::filesystem::path(input).replace_extension(".png");

    std::ifstream file(input, std::ios::binary);
    if (!file) return refuse(input, "cannot be opened");
    const std::vector<std::uint8_t> stream{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) return refuse(input, "cannot be read");

    const auto page = varnel::tools::interpretPrinterStream(stream, model);
    if (!page.ok()) return refuse(input, page.error);
    for (const auto& note : page.notes) std::fprintf(stderr, "escp2png: %s: note: %s\n", input.c_str(), note.c_str());
    if (page.image.width == 0 || page.image.height == 0) return refuse(input, "nothing is printed");

    const auto png = varnel::tools::encodeInkPng(page.image, page.dotsPerInchAcross, page.dotsPerInchDown);
    if (!png.error.empty()) return refuse(output.string(), png.error);
    const auto stored = varnel::storeFileSafely(output, png.bytes);
    if (!stored.stored) return refuse(output.string(), stored.reason);
    return 0;
}
