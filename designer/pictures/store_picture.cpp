#include "designer/pictures/store_picture.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "designer/graphics/graphics_mode.h"
#include "designer/pictures/record_store.h"
#include "shared/output_files.h"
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

constexpr std::string_view kFailureEnd = " >";
// The status line holds 80 characters of graphics text.
constexpr std::size_t kStatusColumns = 80;

// Picture and record are stored together or not at all, so a failure says
// that neither was, and why as far as the status line holds it: whole, else
// the system's own reason after the last colon (what failed is dropped
// before why), else cut.
std::string failureLine(const OutputFile& picture, const OutputFile& record, const std::string& reason) {
    const std::string start = "< neither " + picture.name + " nor " + record.name + " stored: ";
    const std::size_t room = kStatusColumns - start.size() - kFailureEnd.size();
    std::string why = reason;
    if (why.size() > room) {
        const auto colon = why.rfind(": ");
        if (colon != std::string::npos) why = why.substr(colon + 2);
    }
    if (why.size() > room) why = why.substr(0, room - 3) + "...";
    return start + why + std::string(kFailureEnd);
}

// A picture that could not be stored must not pass for a stored one: the
// reason stays on the status line until a key is pressed.
void reportStoreFailure(Pc& pc, const std::string& line) {
    clearStatus(pc);
    showStatus(pc, line);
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
    const std::filesystem::path picturePath = kCurrentDirectory / state.pictureFileName;
    const OutputFile picture{picturePath, bytesProducer(encodePicture(rows)), state.pictureFileName};
    const OutputFile record = record::designRecordOutput(picturePath, state.shownDesign);
    if (const auto failure = writeOutputs({picture, record})) {
        const std::string where = (failure->name == picture.name ? picture : record).target.string() + ": ";
        const std::string why = failure->reason.substr(failure->reason.rfind(where, 0) == 0 ? where.size() : 0);
        reportStoreFailure(pc, failureLine(picture, record, why));
    }
}

}  // namespace varnel
