/*
 * Decodes script bytes into a queue of keys, one byte at a time. The pending-zero, carriage-return
 * and mark flags persist between feed calls, so a pair split across two reads decodes as if it had
 * been read whole.
 */
#include "platform/script_keys.h"

namespace varnel::platform {

void ScriptKeyDecoder::feed(std::string_view bytes) {
    for (char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (afterZero_) {
            afterZero_ = false;
            // Bytes 0, 59 give keys 0 and 59; bytes 0, 255 give no key but mark the next.
            if (byte == 255) {
                markNext_ = true;
            } else {
                push(0);
                push(byte);
            }
            continue;
        }
        const bool lineFeedAfterReturn = afterCarriageReturn_ && byte == '\n';
        afterCarriageReturn_ = byte == '\r';
        if (lineFeedAfterReturn) continue;
        if (byte == 0)
            afterZero_ = true;
        else
            push(byte == '\n' ? '\r' : byte);
    }
}

void ScriptKeyDecoder::endOfInput() {
    if (afterZero_) push(0);
    afterZero_ = false;
}

void ScriptKeyDecoder::push(std::uint8_t code) {
    // The mark belongs to a whole key: a key without a character takes it on its 0.
    keys_.push_back(ScriptKey{code, markNext_});
    markNext_ = false;
}

ScriptKey ScriptKeyDecoder::pop() {
    // The queue must not be empty; waitKey makes sure of this through fill.
    ScriptKey key = keys_.front();
    keys_.pop_front();
    return key;
}

}  // namespace varnel::platform
