/*
 * Builds a Pc whose keyboard is a fixed keystroke script and reads its text screen back as strings
 * for test assertions. StringFrontEnd decodes the whole script when it is constructed and marks
 * the input ended. After that, waitKey hands out keys in order and returns nothing once they are
 * used up. Tone, presentation and finishing do nothing, so only the console state is left to
 * inspect.
 */
#include "tests/support/scripted_pc.h"

#include "platform/recorder.h"
#include "platform/script_keys.h"

namespace varnel::testing {
namespace {

class StringFrontEnd : public platform::FrontEnd {
public:
    explicit StringFrontEnd(std::string_view keys) {
        decoder_.feed(keys);
        decoder_.endOfInput();
    }
    std::optional<std::uint8_t> waitKey(const platform::Pc&) override {
        if (decoder_.empty()) return std::nullopt;
        return decoder_.pop().code;
    }
    // A key counts as waiting only when the next one was marked as pressed during work (0 255 in
    // the script), so ordinary keys are not seen as typed ahead.
    bool keyWaiting(const platform::Pc&) override { return !decoder_.empty() && decoder_.front().pressedDuringWork; }
    void tone(int, int) override {}
    void present(const platform::Pc&) override {}
    void finish(const platform::Pc&, int) override {}

private:
    platform::ScriptKeyDecoder decoder_;
};

}  // namespace

std::unique_ptr<platform::Pc> makeScriptedPc(std::string_view keys) {
    return std::make_unique<platform::Pc>(std::make_unique<StringFrontEnd>(keys), platform::Recorder());
}

// Rows are 1-based; at() throws std::out_of_range for a row outside the returned screen rows.
std::string screenRow(const platform::Pc& pc, int row) { return platform::textRows(pc.console).at(row - 1); }

std::vector<std::string> screenRows(const platform::Pc& pc) { return platform::textRows(pc.console); }

std::string trimmedRow(const platform::Pc& pc, int row) {
    std::string text = screenRow(pc, row);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row
    // is erased and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace varnel::testing
