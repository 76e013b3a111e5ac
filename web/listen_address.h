#pragma once
// Where varnel-web listens: --listen HOST:PORT, by default the loopback
// address only, and the Host headers it answers (a page on another site
// that resolves its own name to this machine must not reach the studio).

#include <string>
#include <variant>
#include <vector>

namespace varnel::web {

constexpr const char* kDefaultHost = "127.0.0.1";
constexpr int kDefaultPort = 8735;

struct ListenAddress {
    std::string host = kDefaultHost;  // without brackets: "::1"
    int port = kDefaultPort;
    bool loopback() const;
    // The Host header values a browser sends for this address.
    std::vector<std::string> hostHeaders() const;
};

// "127.0.0.1:8080", "localhost:8080", "[::1]:8080", "0.0.0.0:80"; a line
// naming what is wrong otherwise.
std::variant<ListenAddress, std::string> parseListenAddress(const std::string& text);

}  // namespace varnel::web
