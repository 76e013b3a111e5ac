#include "web/listen_address.h"

#include <charconv>

namespace varnel::web {

bool ListenAddress::loopback() const { return host == "localhost" || host == "::1" || host.starts_with("127."); }

std::vector<std::string> ListenAddress::hostHeaders() const {
    std::string port(1, ':');
    port += std::to_string(this->port);
    std::vector<std::string> names;
    for (std::string name : {std::string("localhost"), std::string("127.0.0.1"), std::string("[::1]"),
                             host.find(':') != std::string::npos ? std::string(1, '[') + host + ']' : host})
        names.push_back(name += port);
    return names;
}

std::variant<ListenAddress, std::string> parseListenAddress(const std::string& text) {
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return "--listen: give HOST:PORT, such as 127.0.0.1:8735";
    ListenAddress address;
    address.host = text.substr(0, colon);
    if (address.host.front() == '[') {
        if (address.host.back() != ']') return "--listen: an IPv6 address goes in brackets, [::1]:8735";
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    const std::string port = text.substr(colon + 1);
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), address.port);
    if (error != std::errc{} || end != port.data() + port.size() || address.port < 1 || address.port > 65535)
        return "--listen: the port is a number 1..65535, not '" + port + "'";
    return address;
}

}  // namespace varnel::web
