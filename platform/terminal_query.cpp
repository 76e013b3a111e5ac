/*
 * Decides how the graphics screen reaches the terminal. forcedPictureMode turns a VARNEL_PICTURES
 * value into a mode. Otherwise askTerminal switches the terminal to non-canonical, non-echoing
 * input, writes kPictureQuery, and after each read parses the whole buffer again with readAnswer,
 * until a DA1 reply appears or the time limit passes; then it restores the saved settings.
 * pictureModeFor ranks what was found: kitty, then sixel, then iTerm-style terminals, with symbols
 * as the fallback. Bytes that match neither reply are kept as keys typed ahead.
 */
#include "platform/terminal_query.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace varnel::platform {
namespace {

constexpr std::string_view kKittyReply = "\033_G";
constexpr std::string_view kStringEnd = "\033\\";
constexpr std::string_view kAttributesReply = "\033[?";

// Compares whole ';'-separated fields, so "14" does not match "4"; for "62;4;22" the second field
// matches. An empty list gives false.
bool hasAttribute(std::string_view parameters, std::string_view wanted) {
    while (!parameters.empty()) {
        const auto end = parameters.find(';');
        if (parameters.substr(0, end) == wanted) return true;
        if (end == std::string_view::npos) break;
        parameters.remove_prefix(end + 1);
    }
    return false;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool insideMultiplexer() {
    const std::string term = environment("TERM");
    return !environment("TMUX").empty() || !environment("STY").empty() || term.starts_with("screen") ||
           term.starts_with("tmux");
}

bool itermCompatible() {
    const std::string program = environment("TERM_PROGRAM");
    return program == "iTerm.app" || program == "WezTerm" || environment("LC_TERMINAL") == "iTerm2";
}

// Retries after a signal interruption and carries on after short writes; any other failure or a
// zero-byte write ends it without a report.
void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace

std::optional<PictureMode> forcedPictureMode(const char* setting) {
    if (setting == nullptr || *setting == '\0') return std::nullopt;
    constexpr std::array<std::pair<std::string_view, PictureMode>, 4> kNames = {{
        {"sixel", PictureMode::Sixel},
        {"kitty", PictureMode::Kitty},
        {"iterm", PictureMode::Iterm},
        {"symbols", PictureMode::Symbols},
    }};
    // Lower-cases a copy, so that "SIXEL" and "Sixel" find the same entry, while the error message
    // quotes the setting as it was given.
    std::string lower = setting;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [name, mode] : kNames)
        if (name == lower) return mode;
    throw std::runtime_error(std::string("VARNEL_PICTURES: unknown mode \"") + setting +
                             "\" (sixel, kitty, iterm or symbols)");
}

// Walks the bytes once. At each position it tries a kitty reply (APC to ST), then a DA1 reply (CSI
// ?, digits and semicolons, 'c'); any other byte goes to typedAhead one at a time. Since it runs
// again on the grown buffer after every read, each pass starts from nothing.
TerminalAnswer readAnswer(std::string_view bytes) {
    TerminalAnswer answer;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::string_view rest = bytes.substr(i);
        if (rest.starts_with(kKittyReply)) {
            const auto end = rest.find(kStringEnd);
            if (end == std::string_view::npos) break;  // cut off by the time limit
            const std::string_view body = rest.substr(kKittyReply.size(), end - kKittyReply.size());
            // Only the reply to image id 31, the id the query uses, counts; a body with i=31 but
            // no OK leaves kitty false.
            if (body.starts_with("i=31;") && body.find("OK") != std::string_view::npos) answer.kitty = true;
            i += end + kStringEnd.size();
            continue;
        }
        if (rest.starts_with(kAttributesReply)) {
            std::size_t end = kAttributesReply.size();
            const auto parameter = [&](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) || ch == ';'; };
            while (end < rest.size() && parameter(rest[end])) ++end;
            // A DA1 reply whose 'c' has not arrived yet falls through, so its bytes count as typed
            // ahead in this pass only; the next pass over the longer buffer recognises it.
            if (end < rest.size() && rest[end] == 'c') {
                answer.answered = true;
                // Or-ed, so that a later DA1 reply without attribute 4 does not clear an earlier
                // one.
                answer.sixel = answer.sixel ||
                               hasAttribute(rest.substr(kAttributesReply.size(), end - kAttributesReply.size()), "4");
                i += end + 1;
                continue;
            }
        }
        answer.typedAhead += bytes[i++];
    }
    return answer;
}

TerminalAnswer askTerminal(int inFd, int outFd, std::chrono::milliseconds limit) {
    termios saved{};
    // When the input is not a terminal, nothing is sent and the default answer, with nothing
    // supported, comes back.
    if (::tcgetattr(inFd, &saved) != 0) return {};
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    // With VMIN and VTIME at zero, read returns at once with whatever is there; poll does the
    // waiting.
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    ::tcsetattr(inFd, TCSANOW, &quiet);
    writeAll(outFd, kPictureQuery);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::string bytes;
    TerminalAnswer answer;
    while (!answer.answered) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd input{inFd, POLLIN, 0};
        // The extra millisecond makes up for the truncation in `left`, so the wait reaches the
        // deadline instead of ending just short of it.
        const int ready = ::poll(&input, 1, static_cast<int>(left.count()) + 1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buffer[256];
        const ssize_t count = ::read(inFd, buffer, sizeof buffer);
        if (count <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
        // The whole buffer is parsed again because a reply may arrive split over several reads.
        answer = readAnswer(bytes);
    }
    ::tcsetattr(inFd, TCSANOW, &saved);
    return answer;
}

PictureMode pictureModeFor(const TerminalAnswer& answer) {
    if (answer.kitty) return PictureMode::Kitty;
    if (answer.sixel) return PictureMode::Sixel;
    // iTerm counts only when DA1 was answered, so a terminal that never replied falls back to
    // symbols.
    if (answer.answered && !insideMultiplexer() && itermCompatible()) return PictureMode::Iterm;
    return PictureMode::Symbols;
}

}  // namespace varnel::platform
