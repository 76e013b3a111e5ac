#include "designer/pictures/store_picture.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "designer/graphics/graphics_mode.h"
#include "designer/record/record_store.h"
#include "shared/picture_file.h"
#include "shared/picture_listing.h"

namespace varnel {
namespace {

constexpr std::string_view kExtension = "OBR";
constexpr int kNamePromptLength = 40;

void askPictureName(Pc& pc, DesignState& state) {
    state.stateCode = 'N';
    do {
        pc.console.lineBreak();
        anchorPrompt(pc, state.anchor);
        moveToAnchor(pc, state.anchor, -3);
        writeText(pc, "Name of the file to store the picture : ");
        if (!state.pictureFileName.empty()) {
            pc.console.write(state.pictureFileName);
            writeText(pc, " ? (Y/N)");
            state.stateCode = chooseKey(pc, 'A', 'N', 'N', 'N');
        }
        if (state.stateCode == 'N') {
            moveToAnchor(pc, state.anchor, kNamePromptLength + 2);
            pc.console.clearToEndOfLine();
            state.pictureFileName = enterPictureName(pc, ListingProgram::Designer, kExtension, state.stateCode);
        }
    } while (state.stateCode != 'A');
}

constexpr std::string_view kFailureStart = "< the picture could not be stored: ";
constexpr std::string_view kFailureEnd = " >";
// The status line holds 80 characters of graphics text.
constexpr std::size_t kStatusColumns = 80;

// The reason as far as the status line holds it: whole, else the system's own
// reason after the last colon (what failed is dropped before why), else cut.
std::string fittedReason(const std::string& reason) {
    const std::size_t room = kStatusColumns - kFailureStart.size() - kFailureEnd.size();
    if (reason.size() <= room) return reason;
    const auto colon = reason.rfind(": ");
    std::string why = colon == std::string::npos ? reason : reason.substr(colon + 2);
    if (why.size() > room) why = why.substr(0, room - 3) + "...";
    return why;
}

// A picture that could not be stored must not pass for a stored one: the
// reason stays on the status line until a key is pressed.
void reportStoreFailure(Pc& pc, const std::string& reason) {
    clearStatus(pc);
    showStatus(pc, std::string(kFailureStart) + fittedReason(reason) + std::string(kFailureEnd));
    beep(pc);
    readKeyUpper(pc);
}

}  // namespace

void storePicture(Pc& pc, DesignState& state) {
    switchScreen(pc, state, 'A');
    listPictures(pc, state.anchor, ListingProgram::Designer, kExtension);
    askPictureName(pc, state);
    switchScreen(pc, state, 'G');
    restoreScreen(pc, state);
    showStatus(pc, "< the picture is storing >");
    std::vector<PictureRow> rows;
    for (int row = 0; row < kDesignerPictureRows; ++row) rows.push_back(readScreenRow(pc.graphics, row));
    StoreOutcome outcome = writePictureFile(kCurrentDirectory / state.pictureFileName, rows);
    if (outcome.stored)
        outcome = record::storeDesignRecord(kCurrentDirectory / state.pictureFileName, state.shownDesign);
    if (!outcome.stored) reportStoreFailure(pc, outcome.reason);
}

}  // namespace varnel
