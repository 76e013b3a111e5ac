#pragma once
// The keystroke-script front-end: keys come from a byte stream (standard
// input), nothing waits, tones are only counted, and the last screen is
// printed at the end.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/script_keys.h"

namespace varnel::platform {

class ScriptFrontEnd : public FrontEnd {
public:
    // Reads keys from `input` and prints the last screen to `output`.
    ScriptFrontEnd(int inputFd, std::FILE* output);

    std::optional<std::uint8_t> waitKey(const Pc& pc) override;
    bool keyWaiting(const Pc& pc) override;
    void tone(int, int) override {}
    void present(const Pc&) override {}
    void finish(const Pc& pc, int status) override;

private:
    bool fill();

    int inputFd_;
    std::FILE* output_;
    ScriptKeyDecoder decoder_;
    bool ended_ = false;
};

// The last screen as the script front-end prints it: the 25 text rows without
// their trailing blanks, or the texts drawn on a graphics screen, one a line.
std::string printedScreen(const Pc& pc);

}  // namespace varnel::platform
