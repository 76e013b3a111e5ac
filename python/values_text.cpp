// Values in the reprs as an engineer reads them off a parts list.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "python/bindings.h"

namespace varnel::python {

std::string valueText(double value, std::string_view unit) {
    static constexpr std::array<const char*, 9> kPrefixes{"p", "n", "u", "m", "", "k", "M", "G", "T"};
    constexpr int kNoPrefix = 4;
    int step = 0;
    if (std::isfinite(value) && value != 0) {
        step = static_cast<int>(std::floor(std::log10(std::fabs(value)) / 3));
        step = std::clamp(step, -kNoPrefix, static_cast<int>(kPrefixes.size()) - 1 - kNoPrefix);
    }
    char number[32];
    std::snprintf(number, sizeof number, "%.4g", value / std::pow(1000.0, step));
    const std::string suffix = kPrefixes[static_cast<std::size_t>(step + kNoPrefix)] + std::string(unit);
    return suffix.empty() ? std::string(number) : std::string(number) + " " + suffix;
}

}  // namespace varnel::python
