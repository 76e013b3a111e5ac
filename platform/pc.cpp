/*
 * Implements the substitute PC's input and output by passing keys, tones and presentation on to
 * the front-end, while counting the keys taken and the tones sounded. readKey records a snapshot
 * before each wait, and finish records the final one before the front-end ends.
 */
#include "platform/pc.h"

namespace varnel::platform {

Pc::Pc(std::unique_ptr<FrontEnd> frontEnd, Recorder recorder)
    : frontEnd_(std::move(frontEnd)), recorder_(std::move(recorder)) {}

std::uint8_t Pc::readKey() {
    recorder_.snapshot(*this, keysTaken_);
    auto key = frontEnd_->waitKey(*this);
    // The count grows only once a key has arrived, so the snapshot above is named after the keys
    // taken before it.
    if (!key) throw KeyboardEnded{};
    ++keysTaken_;
    return *key;
}

bool Pc::keyPressed() { return frontEnd_->keyWaiting(*this); }

void Pc::tone(int frequencyHz, int durationMs) {
    ++tonesSounded_;
    frontEnd_->tone(frequencyHz, durationMs);
}

void Pc::present() { frontEnd_->present(*this); }

std::string Pc::readLine() {
    constexpr std::size_t kLineLimit = 127;  // the length of a DOS input line
    std::string line;
    for (;;) {
        const std::uint8_t key = readKey();
        if (key == 0) {
            readKey();  // the scan code of a key without a character
        } else if (key == '\r') {
            console.lineBreak();
            return line;
        } else if (key == '\b') {
            if (!line.empty()) {
                line.pop_back();
                console.write("\b \b");
            }
        } else if (key >= ' ' && line.size() < kLineLimit) {
            line += static_cast<char>(key);
            console.writeChar(key);
        }
    }
}

void Pc::end(int status) { throw ProgramEnd{status}; }

void Pc::finish(int status) {
    recorder_.finalSnapshot(*this);
    frontEnd_->finish(*this, status);
}

}  // namespace varnel::platform
