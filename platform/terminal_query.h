#pragma once
// How the graphics screen is shown in a terminal: as a picture in one of the
// three terminal picture protocols, or as symbols with real text. The choice
// is VARNEL_PICTURES when set; otherwise the terminal is asked once at start
// what it can show, since TERM alone does not tell (an xterm may or may not
// have been started with sixel pictures, and a multiplexer in between shows
// only what it understands itself).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace varnel::platform {

enum class PictureMode { Symbols, Sixel, Kitty, Iterm };

// The mode VARNEL_PICTURES forces (sixel, kitty, iterm or symbols, in any
// letter case); none when it is unset or empty. An unknown value throws
// std::runtime_error with a one-line reason.
std::optional<PictureMode> forcedPictureMode(const char* setting);

// The kitty graphics query (a one-pixel image that is only checked, never
// shown), then the primary device attributes request (DA1). Terminals answer
// in order and every terminal answers DA1, so its reply ends the wait.
inline constexpr std::string_view kPictureQuery = "\033_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\033\\\033[c";

struct TerminalAnswer {
    bool answered = false;  // a DA1 reply came
    bool sixel = false;     // DA1 lists attribute 4, sixel graphics
    bool kitty = false;     // the kitty graphics query was answered OK
    std::string typedAhead;  // bytes that were no reply: keys typed meanwhile
};

// Reads what the terminal sent back.
TerminalAnswer readAnswer(std::string_view bytes);

// Sends the query to `outFd` and reads the replies from the terminal `inFd`
// until DA1 is answered or `limit` has passed.
TerminalAnswer askTerminal(int inFd, int outFd, std::chrono::milliseconds limit);

// What `answer` and the environment allow. iTerm2-compatible terminals
// announce themselves only in variables, which a multiplexer passes on from
// the terminal outside, so they count only outside tmux and screen.
PictureMode pictureModeFor(const TerminalAnswer& answer);

}  // namespace varnel::platform
