#include "shared/console_ops.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"

namespace varnel {

void writeText(Pc& pc, std::string_view utf8) { pc.console.write(platform::toPc(utf8)); }

void writeTextAt(Pc& pc, int column, int row, std::string_view utf8) {
    pc.console.gotoXY(column, row);
    writeText(pc, utf8);
}

std::string formatFixed(double value, int width, int decimals) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
    return buffer;
}

char readKeyUpper(Pc& pc) {
    const auto key = static_cast<char>(pc.readKey());
    return (key >= 'a' && key <= 'z') ? static_cast<char>(key - 'a' + 'A') : key;
}

char chooseKey(Pc& pc, char k1, char k2, char k3, char k4) {
    for (;;) {
        char key = readKeyUpper(pc);
        if (key == 'Y') key = 'A';
        if (key == k1 || key == k2 || key == k3 || key == k4) return key;
    }
}

char chooseKeyAsRead(Pc& pc, char k1, char k2, char k3, char k4) {
    for (;;) {
        const char key = readKeyUpper(pc);
        if (key == k1 || key == k2 || key == k3 || key == k4) return key;
    }
}

void beep(Pc& pc) { pc.tone(220, 150); }

void anchorPrompt(Pc& pc, PromptAnchor& anchor) {
    int column = pc.console.column();
    int row = pc.console.row();
    if (row == platform::TextConsole::kRows) {
        pc.console.lineBreak();
        row = platform::TextConsole::kRows - 1;
        pc.console.gotoXY(column, row);
    }
    anchor = PromptAnchor{column, row};
}

void moveToAnchor(Pc& pc, const PromptAnchor& anchor, int offset) {
    pc.console.gotoXY(anchor.anchorColumn + 3 + offset, anchor.anchorRow);
}

std::optional<double> parseReal(std::string_view text) {
    const auto start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    text = text.substr(0, text.find_first_of(" \t"));
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // from_chars reads the point as the decimal point whatever the locale, as
    // the entry's syntax above does; it takes no plus sign.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double readReal(Pc& pc, PromptAnchor& anchor, double lo, double hi) {
    return readRealWhere(pc, anchor, lo, hi, [](double) { return true; });
}

double readRealWhere(Pc& pc, PromptAnchor& anchor, double lo, double hi,
                     const std::function<bool(double)>& acceptable) {
    const int savedColumn = anchor.anchorColumn;
    anchorPrompt(pc, anchor);
    moveToAnchor(pc, anchor, 0);
    for (;;) {
        moveToAnchor(pc, anchor, 0);
        pc.console.clearToEndOfLine();
        std::string line;
        do {
            line = pc.readLine();  // an empty line moves down and keeps waiting
        } while (line.find_first_not_of(" \t") == std::string::npos);
        moveToAnchor(pc, anchor, 0);
        const auto value = parseReal(line);
        if (value && *value > lo && *value < hi && acceptable(*value)) {
            anchor.anchorColumn = savedColumn;
            return *value;
        }
        beep(pc);
    }
}

void writeHighlighted(Pc& pc, int column, int row, std::string_view utf8) {
    pc.console.gotoXY(std::abs(column), row);
    if (column >= 0) pc.console.clearToEndOfLine();
    pc.console.textColor(15);
    pc.console.textBackground(0);
    writeText(pc, utf8);
    pc.console.lineBreak();
    pc.console.textColor(0);
    pc.console.textBackground(7);
}

void writeRule(Pc& pc, char pcCode) {
    for (int i = 0; i < platform::TextConsole::kColumns; ++i) pc.console.writeChar(static_cast<std::uint8_t>(pcCode));
}

void blankAhead(Pc& pc, int count) {
    const int column = pc.console.column();
    int row = pc.console.row();
    if (row == platform::TextConsole::kRows) {
        pc.console.lineBreak();
        row = platform::TextConsole::kRows - 1;
        pc.console.gotoXY(column, row);
    }
    for (int i = 0; i < count; ++i) pc.console.writeChar(' ');
    pc.console.gotoXY(column, row);
}

}  // namespace varnel
