#pragma once
// A program running in a tmux pane, typed at and read as a user would.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace varnel::testing {

class TmuxSession {
public:
    // Whether tmux can be used here at all.
    static bool available();

    // Runs the shell commands of `script` in a new pane of `columns` x `rows`
    // characters, in a fresh directory of its own.
    TmuxSession(const std::string& name, const std::string& script, int columns = 100, int rows = 30);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    const std::filesystem::path& directory() const { return directory_; }
    // The pane's text, with its colour escapes when asked.
    std::string pane(bool withColours = false) const;
    // tmux key names, e.g. "C-c", "Enter", "p".
    void sendKeys(const std::string& keys) const;
    // Types text literally; a line feed is the Enter key.
    void type(const std::string& text) const;
    bool waitForText(const std::string& text) const;
    void resize(int columns, int rows) const;
    // Copies every byte the program sends to the pane into file `name`.
    void recordOutput(const std::string& name) const;
    bool waitForFile(const std::string& name) const;
    std::string file(const std::string& name) const;

    template <typename Condition>
    static bool waitUntil(Condition&& condition) {
        for (int attempt = 0; attempt < 300; ++attempt) {  // up to 15 s on a loaded machine
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string tmux(const std::string& arguments) const;

    std::filesystem::path directory_;
    std::string session_;
};

}  // namespace varnel::testing
