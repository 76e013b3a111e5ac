/*
 * Copies the text byte by byte, writing the backslash and each control byte as an escape; bytes
 * from 0x80 up pass through unchanged, so UTF-8 text stays readable.
 */
#include "shared/printable_text.h"

#include <cstdio>

namespace varnel {

std::string printableText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') shown += "\\\\";
        else if (c == '\n') shown += "\\n";
        else if (c == '\r') shown += "\\r";
        else if (c == '\t') shown += "\\t";
        else if (byte < 0x20 || byte == 0x7f) {
            // Four characters of \xHH plus the terminating zero snprintf writes.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

}  // namespace varnel
