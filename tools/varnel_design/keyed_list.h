#pragma once
// The option values written as a list of keyed items, "L=80,C=500" or
// "en=10n,in=1p": keys in either case, each at most once.

#include <algorithm>
#include <cctype>
#include <string>

namespace varnel::tools {

inline std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Calls `read` with the lowered key and the value text of every item (the
// value empty where an item has no '='); the first problem it names, or
// "OPTION: KEY is given twice".
template <class Read>
std::string readPerKind(const std::string& list, const char* option, Read&& read) {
    std::string seen;
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto comma = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, comma - start);
        const auto equals = item.find('=');
        const std::string kind = lowered(item.substr(0, equals));
        if (const std::string problem = read(kind, equals == std::string::npos ? "" : item.substr(equals + 1));
            !problem.empty())
            return problem;
        if (seen.find(";" + kind + ";") != std::string::npos) return std::string(option) + ": " + kind + " is given twice";
        seen += ";" + kind + ";";
        start = comma + 1;
    }
    return {};
}

}  // namespace varnel::tools
