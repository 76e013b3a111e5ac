#pragma once
// A black-and-white page or picture as the tools hand it to PNG: one entry a
// pixel, true where there is ink.

#include <cstdint>
#include <string>
#include <vector>

namespace varnel::tools {

struct InkImage {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;  // row by row from the top

    InkImage() = default;
    InkImage(int w, int h) : width(w), height(h), ink(static_cast<std::size_t>(w) * h, false) {}
    bool at(int x, int y) const { return ink[index(x, y)]; }
    void set(int x, int y, bool value) { ink[index(x, y)] = value; }

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }
};

struct PngBytes {
    std::vector<std::uint8_t> bytes;
    std::string error;  // empty when encoded
};

// A 1-bit greyscale PNG, ink black on white paper, with the physical size of a
// pixel across and down in its pHYs chunk when both resolutions are given.
PngBytes encodeInkPng(const InkImage& image, double dotsPerInchAcross = 0, double dotsPerInchDown = 0);

}  // namespace varnel::tools
