// The window front-end: the PC screen in a desktop window as a VGA monitor
// showed it, the keyboard through the window's text input, the speaker's tone
// through the sound device. Built as a module that the programs load only when
// it is chosen, so that they need no display library otherwise.

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/front_end.h"
#include "platform/pc.h"
#include "platform/recorder.h"
#include "platform/window_keys.h"
#include "platform/window_render.h"
#include "platform/window_tone.h"

namespace varnel::platform {
namespace {

// Drawing during long work is limited to this rate, so that it never costs
// the program more than about one frame's drawing in every 16 ms.
constexpr std::uint64_t kFrameIntervalMs = 16;
constexpr int kPreferredScale = 2;
// Room left for the window's title bar and the desktop's panels.
constexpr int kDecorationAllowance = 32;
constexpr int kToneSampleRate = 48000;
constexpr std::int16_t kToneAmplitude = 6000;
// A window closed, or Ctrl-C in it, ends the program as Ctrl-C's signal does in a terminal.
constexpr int kInterruptedStatus = 128 + 2;

// What a frame showed, so that a frame equal to it is not drawn again.
struct ShownScreen {
    bool graphics = false;
    std::uint64_t revision = 0;
    int cursorColumn = 0;
    int cursorRow = 0;
    BlinkPhase phase;
    bool operator==(const ShownScreen&) const = default;
};

int initialScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const bool roomForPreferred =
        usable.w >= kPreferredScale * kFrameWidth && usable.h >= kPreferredScale * kFrameHeight + kDecorationAllowance;
    return roomForPreferred ? kPreferredScale : 1;
}

// The sound libraries tell of a missing sound device on standard error; to the
// program that only means a silent tone, so their messages stay off the terminal.
class StandardErrorSilenced {
public:
    StandardErrorSilenced() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~StandardErrorSilenced() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    StandardErrorSilenced(const StandardErrorSilenced&) = delete;
    StandardErrorSilenced& operator=(const StandardErrorSilenced&) = delete;

private:
    int saved_;
};

SDL_AudioDeviceID openSpeaker() {
    const StandardErrorSilenced silenced;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = kToneSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = 512;
    SDL_AudioSpec obtained{};
    // Without changes allowed, SDL converts to whatever the device plays.
    return SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
}

// What a program leaves on the text screen when it ends (a message such as
// "Improper graphic card.") stayed on the PC's screen after it; with the window
// gone, it goes to the terminal instead. A cleared screen writes nothing.
void writeTextLeftOnScreen(const TextConsole& console) {
    std::vector<std::string> rows = textRows(console);
    for (auto& row : rows) row.erase(row.find_last_not_of(' ') + 1);
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::size_t first = 0;
    while (first < rows.size() && rows[first].empty()) ++first;
    for (std::size_t i = first; i < rows.size(); ++i) std::printf("%s\n", rows[i].c_str());
    std::fflush(stdout);
}

class WindowFrontEnd : public FrontEnd {
public:
    WindowFrontEnd(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
        : window_(window), renderer_(renderer), texture_(texture), speaker_(openSpeaker()) {
        SDL_StartTextInput();
    }
    ~WindowFrontEnd() override { close(); }

    std::optional<std::uint8_t> waitKey(const Pc& pc) override {
        for (;;) {
            takeEvents();
            if (!pending_.empty()) return takePending();
            show(pc, true);
            SDL_Event event;
            const int timeoutMs =
                pc.graphics.active() ? -1 : static_cast<int>(millisecondsToNextBlink(SDL_GetTicks64()));
            if (SDL_WaitEventTimeout(&event, timeoutMs)) handle(event);
        }
    }

    bool keyWaiting(const Pc& pc) override {
        takeEvents();
        show(pc, false);
        return !pending_.empty();
    }

    void tone(int frequencyHz, int durationMs) override {
        if (speaker_ != 0) {
            const auto samples = squareWave(frequencyHz, durationMs, kToneSampleRate, kToneAmplitude);
            SDL_QueueAudio(speaker_, samples.data(), static_cast<Uint32>(samples.size() * sizeof samples[0]));
            SDL_PauseAudioDevice(speaker_, 0);
        }
        // The program waits while the speaker sounds, with or without a sound device.
        const std::uint64_t end = SDL_GetTicks64() + static_cast<std::uint64_t>(durationMs);
        for (std::uint64_t now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, static_cast<int>(end - now))) handle(event);
        }
    }

    void present(const Pc& pc) override {
        takeEvents();
        show(pc, false);
    }

    void finish(const Pc& pc, int) override {
        close();
        if (!pc.graphics.active()) writeTextLeftOnScreen(pc.console);
    }

private:
    void close() {
        if (window_ == nullptr) return;
        if (speaker_ != 0) SDL_CloseAudioDevice(speaker_);
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
        window_ = nullptr;
    }

    [[noreturn]] void endAtOnce() {
        close();
        std::fflush(nullptr);
        std::_Exit(kInterruptedStatus);
    }

    void takeEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    void handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                endAtOnce();
            case SDL_WINDOWEVENT:
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                stale_ = true;
                break;
            case SDL_KEYDOWN:
                if (endsProgram(event.key.keysym.sym, event.key.keysym.mod)) endAtOnce();
                append(pcCodesForKey(event.key.keysym.sym, event.key.keysym.mod));
                break;
            case SDL_TEXTINPUT:
                append(pcCodesForText(event.text.text));
                break;
            default:
                break;
        }
    }

    void append(const std::vector<std::uint8_t>& codes) { pending_.insert(pending_.end(), codes.begin(), codes.end()); }

    std::uint8_t takePending() {
        const auto code = pending_.front();
        pending_.pop_front();
        return code;
    }

    ShownScreen screenOf(const Pc& pc, std::uint64_t nowMs) const {
        if (pc.graphics.active()) return {true, pc.graphics.revision(), 0, 0, {}};
        return {false, pc.console.revision(), pc.console.column(), pc.console.row(), blinkPhaseAt(nowMs)};
    }

    // `now` draws a changed screen at once; otherwise only when the last frame
    // is old enough.
    void show(const Pc& pc, bool now) {
        const std::uint64_t nowMs = SDL_GetTicks64();
        if (!now && nowMs - lastFrameMs_ < kFrameIntervalMs) return;
        const ShownScreen wanted = screenOf(pc, nowMs);
        if (!stale_ && wanted == shown_) return;
        const FramePixels frame(frame_.data(), frame_.size());
        if (wanted.graphics)
            renderGraphicsScreen(pc.graphics, frame);
        else
            renderTextScreen(pc.console, wanted.phase, frame);
        SDL_UpdateTexture(texture_, nullptr, frame_.data(), kFrameWidth * static_cast<int>(sizeof frame_[0]));
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
        shown_ = wanted;
        stale_ = false;
        lastFrameMs_ = nowMs;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
    SDL_AudioDeviceID speaker_;
    std::vector<std::uint32_t> frame_ =
        std::vector<std::uint32_t>(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    std::deque<std::uint8_t> pending_;
    ShownScreen shown_;
    bool stale_ = true;
    std::uint64_t lastFrameMs_ = 0;
};

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

bool driverChosenByUser() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return chosen != nullptr && *chosen != '\0';
}

// Only the kind of display the environment names is tried: SDL would
// otherwise try the others too, and they write their own complaints.
const char* namedDriver() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool hasWayland = wayland != nullptr && *wayland != '\0';
    const bool hasX11 = x11 != nullptr && *x11 != '\0';
    return hasWayland == hasX11 ? "wayland,x11" : hasWayland ? "wayland" : "x11";
}

// SDL falls back to a driver without a screen when the named display does
// not answer; a window nobody sees would wait for keys forever.
bool reachesDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "x11") == 0 || std::strcmp(driver, "wayland") == 0);
}

std::string namedDisplays() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        named += (named.empty() ? "" : " and ") + std::string(name) + "=" + value;
    }
    return named;
}

FrontEnd* openWindow(const char* programName, std::string& error) {
    // Ctrl-C in the starting terminal ends the program by its signal, as without a window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const bool driverChosen = driverChosenByUser();
    if (!driverChosen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, namedDriver(), SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 && driverChosen) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    if (!driverChosen && !reachesDisplay()) {
        error = "there is no display to open a window on (" + namedDisplays() + " cannot be reached)";
        SDL_Quit();
        return nullptr;
    }
    const int scale = initialScale();
    SDL_Window* window = SDL_CreateWindow(programName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          kFrameWidth * scale, kFrameHeight * scale, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer != nullptr
                               ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                                   kFrameWidth, kFrameHeight)
                               : nullptr;
    if (texture == nullptr) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kFrameWidth, kFrameHeight);
    SDL_RenderSetLogicalSize(renderer, kFrameWidth, kFrameHeight);
    SDL_RenderSetIntegerScale(renderer, SDL_TRUE);
    return new WindowFrontEnd(window, renderer, texture);
}

}  // namespace
}  // namespace varnel::platform

extern "C" varnel::platform::FrontEnd* varnel_create_front_end(const char* programName, char* error,
                                                               unsigned long errorSize) {
    std::string reason = "there is no display to open a window on (neither X11 nor Wayland runs)";
    varnel::platform::FrontEnd* frontEnd =
        varnel::platform::displayAvailable() ? varnel::platform::openWindow(programName, reason) : nullptr;
    if (frontEnd == nullptr) std::snprintf(error, errorSize, "%s", reason.c_str());
    return frontEnd;
}
