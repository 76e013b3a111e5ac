// obr2png FILE.OBR [OUT.png]: a picture file as a black-on-white PNG, 640
// pixels wide, one row per record. Without OUT the PNG goes beside the picture
// with the extension .png.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "shared/picture_file.h"
#include "tools/bitmap_png/ink_image.h"
#include "shared/printable_text.h"
#include "tools/bitmap_png/tool_output.h"

namespace {

// These problems mean the file is not shaped like a picture at all, and main prefixes their reason
// with "not a picture: ".
bool isShapeProblem(varnel::PictureProblem problem) {
    using varnel::PictureProblem;
    return problem == PictureProblem::NoCompleteRecord || problem == PictureProblem::TooManyRecords ||
           problem == PictureProblem::BadCountByte;
}

// Returns exit status 1 so callers can return it directly; the file name goes through
// printableText before it is printed.
int refuse(const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "obr2png: %s: %s\n", varnel::printableText(file).c_str(), reason.c_str());
    return 1;
}

// Builds one image row per record, kPictureWidthPixels wide, with each pixel inked where the
// record's row reports ink at that x.
varnel::tools::InkImage imageOf(const varnel::PictureLoad& picture) {
    varnel::tools::InkImage image(varnel::kPictureWidthPixels, static_cast<int>(picture.rows.size()));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) image.set(x, y, picture.rows[static_cast<std::size_t>(y)].isInk(x));
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("usage: obr2png FILE.OBR [OUT.png] (see obr2png(1))\n\n"
                    "Turns a picture designer stored (NAME.OBR) into a black-on-white PNG, 640 pixels wide.\n"
                    "OUT.png defaults to the picture's name with the extension .png.\n\n"
                    "Exit status: 0 done, 1 the work failed, 2 bad usage.\n");
        return 0;
    }
    // Any first argument that starts with '-' and is longer than one character counts as an
    // option. Only a lone --help or -h is handled above, so every other option is a usage error
    // (2), and so is --help with a second argument.
    const bool option = argc > 1 && argv[1][0] == '-' && argv[1][1] != '\0';
    if (argc < 2 || argc > 3 || option) {
        std::fprintf(stderr, "usage: obr2png FILE.OBR [OUT.png] (see obr2png(1))\n");
        return 2;
    }
    const std::string input = argv[1];
    // Without OUT, PIC.OBR becomes PIC.png in the same directory as the input.
    const std::filesystem::path output =
        argc == 3 ? std::filesystem::path(argv[2]) : std::filesystem::path(input).replace_extension(".png");

    const auto picture = varnel::readPictureFile(input);
    if (!picture.ok()) {
        return refuse(input, isShapeProblem(picture.problem) ? "not a picture: " + picture.reason : picture.reason);
    }
    // An encoding failure is reported against the output name, not the input.
    const auto png = varnel::tools::encodeInkPng(imageOf(picture));
    if (!png.error.empty()) return refuse(output.string(), png.error);
    // An empty string from writeToolOutput means the PNG was written.
    if (const auto problem = varnel::tools::writeToolOutput(output, input, png.bytes); !problem.empty()) {
        return refuse(output.string(), problem);
    }
    return 0;
}
