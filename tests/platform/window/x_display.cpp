#include "tests/platform/window/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <thread>

namespace varnel::testing {
namespace {

int maskShift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

std::unique_ptr<XDisplay> XDisplay::open() {
    // The server resets itself when its last client leaves and refuses
    // connections for a moment while it does.
    Display* display = XOpenDisplay(nullptr);
    for (int attempt = 0; display == nullptr && attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        display = XOpenDisplay(nullptr);
    }
    if (display == nullptr) return nullptr;
    // A window that has just gone away is no failure of the test program.
    XSetErrorHandler(ignoreErrors);
    return std::unique_ptr<XDisplay>(new XDisplay(display));
}

XDisplay::~XDisplay() { XCloseDisplay(static_cast<Display*>(display_)); }

Picture XDisplay::capture(unsigned long window) const {
    auto* display = static_cast<Display*>(display_);
    Picture picture;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return picture;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    const int red = maskShift(image->red_mask), green = maskShift(image->green_mask),
              blue = maskShift(image->blue_mask);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            picture.pixels.push_back(static_cast<std::uint32_t>(((pixel & image->red_mask) >> red) << 16 |
                                                                ((pixel & image->green_mask) >> green) << 8 |
                                                                ((pixel & image->blue_mask) >> blue)));
        }
    }
    XDestroyImage(image);
    return picture;
}

std::string XDisplay::title(unsigned long window) const {
    char* name = nullptr;
    if (!XFetchName(static_cast<Display*>(display_), window, &name) || name == nullptr) return "";
    std::string title = name;
    XFree(name);
    return title;
}

void XDisplay::requestClose(unsigned long window) const {
    auto* display = static_cast<Display*>(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace varnel::testing
