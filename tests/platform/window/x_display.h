#pragma once
// The X display as the window tests see it: a window's pixels read back from
// the server, its title, and the close request a window manager would send.
// Kept apart because Xlib's macros clash with the test framework's names.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace varnel::testing {

// Pixels as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class XDisplay {
public:
    // Null when the display named by DISPLAY cannot be opened.
    static std::unique_ptr<XDisplay> open();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // Empty when the window is gone.
    Picture capture(unsigned long window) const;
    std::string title(unsigned long window) const;
    // WM_DELETE_WINDOW, as the close button of a window manager sends it.
    void requestClose(unsigned long window) const;

private:
    explicit XDisplay(void* display) : display_(display) {}
    void* display_;
};

}  // namespace varnel::testing
