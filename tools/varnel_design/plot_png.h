#pragma once
// The PNG of a plot: PLplot's cairo output draws into memory, and the
// picture is written with fast compression: zlib's fastest level and no
// row filter. A plot's long runs of one colour compress well unfiltered:
// smaller files than the Sub filter gives, at a fraction of libpng's
// default cost.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace varnel::tools {

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows from the top, three bytes a pixel
};

// False when the file cannot be written.
bool writeFastPng(const std::filesystem::path& file, const RgbPicture& picture);

}  // namespace varnel::tools
