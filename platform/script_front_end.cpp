/*
 * Feeds keys decoded from a file descriptor to the PC and, at the end, prints the final screen as
 * plain text. fill is the only reader: waitKey and keyWaiting both go through it, so they share
 * the decoder's queue and its end-of-input state.
 */
#include "platform/script_front_end.h"

#include <unistd.h>

#include <cerrno>

#include "platform/cp437.h"
#include "platform/pc.h"

namespace varnel::platform {

ScriptFrontEnd::ScriptFrontEnd(int inputFd, std::FILE* output) : inputFd_(inputFd), output_(output) {}

bool ScriptFrontEnd::fill() {
    // Reads until a key is queued or input ends; a 0, 255 mark yields no key yet, so reading goes
    // on. End of file, or any error other than EINTR, ends input for good.
    while (decoder_.empty() && !ended_) {
        char buffer[4096];
        const ssize_t count = ::read(inputFd_, buffer, sizeof buffer);
        if (count > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(count)));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            ended_ = true;
            decoder_.endOfInput();
        }
    }
    return !decoder_.empty();
}

std::optional<std::uint8_t> ScriptFrontEnd::waitKey(const Pc&) {
    if (!fill()) return std::nullopt;
    return decoder_.pop().code;
}

bool ScriptFrontEnd::keyWaiting(const Pc&) {
    // Only a key marked as pressed during the work counts; the script's other
    // keys wait for the program to ask for them.
    return fill() && decoder_.front().pressedDuringWork;
}

void ScriptFrontEnd::finish(const Pc& pc, int) {
    const std::string screen = printedScreen(pc);
    std::fwrite(screen.data(), 1, screen.size(), output_);
    std::fflush(output_);
}

std::string printedScreen(const Pc& pc) {
    std::string out;
    if (pc.graphics.active()) {
        for (const auto& text : pc.graphics.texts()) out += fromPc(text.text) + '\n';
        return out;
    }
    for (std::string row : textRows(pc.console)) {
        while (!row.empty() && row.back() == ' ') row.pop_back();
        out += row + '\n';
    }
    return out;
}

}  // namespace varnel::platform
