/*
 * Draws the picture listing on the text console and reads a picture name key by key, with
 * designer's and picprint's differences chosen by ListingProgram. listPictures places the sorted
 * entries by column, breaks lines and pauses between pages using the helpers in
 * picture_listing_data. enterPictureName redraws the name after every key, then asks for
 * confirmation.
 */
#include "shared/picture_listing.h"

#include <filesystem>

namespace varnel {
namespace {

constexpr int kListedNameBackground = 11;

// The name is drawn on background 11, then the background is reset for the program (15 in
// designer, 0 in picprint) before the size is written at kListingSizeOffset from the column on the
// same row.
void writeEntry(Pc& pc, const PictureEntry& entry, int column, ListingProgram program) {
    const int row = pc.console.row();
    pc.console.gotoXY(column, row);
    pc.console.textBackground(kListedNameBackground);
    pc.console.write(entry.name);
    pc.console.textBackground(program == ListingProgram::Designer ? 15 : 0);
    pc.console.gotoXY(column + kListingSizeOffset, row);
    writeText(pc, listingSizeText(entry.sizeBytes));
    writeText(pc, kListingEntryEnd);
}

void waitForNextPage(Pc& pc) {
    writeText(pc, kListingPageWait);
    readKeyUpper(pc);
    // After the key, the line holding the wait text is deleted.
    pc.console.deleteLine();
}

void closeListing(Pc& pc, ListingProgram program) {
    // Only picprint closes the listing with a line break and a rule of '='.
    if (program != ListingProgram::Picprint) return;
    pc.console.lineBreak();
    writeRule(pc, '=');
}

// designer takes Y or A as yes; picprint takes Y, and Esc to ask again.
char confirmation(Pc& pc, ListingProgram program) {
    if (program == ListingProgram::Designer) return chooseKey(pc, 'A', 'N', 'N', 'N');
    const char key = chooseKeyAsRead(pc, 'Y', 'N', kEscape, kEscape);
    // Picprint's Y is turned into 'A', so callers of both programs see the same yes.
    return key == 'Y' ? 'A' : key;
}

}  // namespace

bool listPictures(Pc& pc, PromptAnchor& anchor, ListingProgram program, std::string_view extension) {
    const auto entries = collectPictures(kCurrentDirectory, extension);
    anchorPrompt(pc, anchor);
    // With no entries, only the message is written, no heading, and the function returns true.
    if (entries.empty()) {
        writeText(pc, noPictureMessage(program, extension));
        closeListing(pc, program);
        return true;
    }
    writeText(pc, listingHeading(program));
    pc.console.lineBreak();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        writeEntry(pc, entries[index], listingColumn(index), program);
        if (lineEndsAfter(index)) pc.console.lineBreak();
        if (pageWaitAfter(index, program)) waitForNextPage(pc);
    }
    closeListing(pc, program);
    return false;
}

std::string enterPictureName(Pc& pc, ListingProgram program, std::string_view extension, char& answer) {
    constexpr std::size_t kLongestEntry = 9;  // eight characters and the key that ends the name
    const int column = pc.console.column();
    const int row = pc.console.row();
    std::string buffer;
    for (;;) {
        std::size_t length = buffer.size();
        const char key = readKeyUpper(pc);
        if (nameEntryIgnores(program, key)) continue;
        if (key != '\b') {
            buffer += key;
            ++length;
        } else if (length > 0) {
            buffer.pop_back();
            --length;
        }
        pc.console.gotoXY(column, row);
        pc.console.clearToEndOfLine();
        // A name cannot begin with Enter or a point.
        if (buffer == "\r" || buffer == ".") buffer.clear();
        pc.console.write(buffer);
        // Entry ends on Enter, a point or the ninth key, but only once at least one character
        // precedes it: "AB" then Enter gives length 3 and ends.
        if ((length == kLongestEntry || key == '\r' || key == '.') && length > 1) break;
    }
    // The ending key is replaced by the point, whether it was Enter, a point or a ninth character,
    // so "AB\r" becomes "AB." and at most eight characters are kept.
    buffer.back() = '.';
    pc.console.write("\r");
    pc.console.deleteLine();
    pc.console.clearToEndOfLine();
    std::string result = buffer + std::string(extension);
    pc.console.write(result);
    writeText(pc, " ? (Y/N)");
    answer = confirmation(pc, program);
    // Only N empties the name; picprint's Esc keeps it for the caller.
    if (answer == 'N') result.clear();
    pc.console.lineBreak();
    return result;
}

}  // namespace varnel
