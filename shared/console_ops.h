#pragma once
// The few console operations every dialog asks its questions through: read a
// key, wait for one of a small set of keys, sound the error tone, anchor a
// prompt, read a bounded number, write a highlighted text, draw a rule and
// blank part of a line. picprint uses the same operations with the
// differences noted at each.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace varnel {

using platform::Pc;

// Where the current number prompt stands on the text screen (1-based); its
// row is never the last screen row.
struct PromptAnchor {
    int anchorColumn = 1;
    int anchorRow = 1;
};

constexpr char kEscape = 27;

// Writes UTF-8 text, turned into PC codes, at the cursor.
void writeText(Pc& pc, std::string_view utf8);
void writeTextAt(Pc& pc, int column, int row, std::string_view utf8);

// A number in fixed-point notation, `decimals` digits after the point,
// right-aligned in at least `width` characters.
std::string formatFixed(double value, int width, int decimals);

// Waits for a key; a..z come back as A..Z, every other code unchanged.
char readKeyUpper(Pc& pc);

// Waits until the key is one of k1..k4, dropping others silently. In designer
// the key Y counts as A; picprint takes the keys as read.
char chooseKey(Pc& pc, char k1, char k2, char k3, char k4);
char chooseKeyAsRead(Pc& pc, char k1, char k2, char k3, char k4);

// The error tone: 220 Hz for 150 ms.
void beep(Pc& pc);

void anchorPrompt(Pc& pc, PromptAnchor& anchor);
void moveToAnchor(Pc& pc, const PromptAnchor& anchor, int offset);

// The number in the text up to its first blank, when it is a plain decimal
// number (optional sign, fraction and exponent).
std::optional<double> parseReal(std::string_view text);

// Reads a number strictly between lo and hi at the prompt's anchor; anything
// else sounds the tone, clears the field and asks again.
double readReal(Pc& pc, PromptAnchor& anchor, double lo, double hi);

// As readReal, refusing in the same way any number that `acceptable` rejects.
double readRealWhere(Pc& pc, PromptAnchor& anchor, double lo, double hi,
                     const std::function<bool(double)>& acceptable);

// White on black at (|column|, row), clearing the rest of the line first when
// column >= 0; then a line break, and black on light grey from then on.
void writeHighlighted(Pc& pc, int column, int row, std::string_view utf8);

// A full-width rule of one character (a PC code).
void writeRule(Pc& pc, char pcCode);

// Writes n blanks ahead of the cursor and puts the cursor back.
void blankAhead(Pc& pc, int count);

}  // namespace varnel
