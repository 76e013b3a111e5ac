#include "tools/varnel_design/result_picture.h"

#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/result_screens.h"
#include "designer/requirements/frequency_entry.h"
#include "platform/graphics_snapshot.h"
#include "shared/glyph_table.h"
#include "shared/picture_file.h"

namespace varnel::tools {
namespace {

// A PC nobody looks at: no keys, no sound, nothing shown.
class OffScreen : public platform::FrontEnd {
public:
    std::optional<std::uint8_t> waitKey(const Pc&) override { return std::nullopt; }
    bool keyWaiting(const Pc&) override { return false; }
    void tone(int, int) override {}
    void present(const Pc&) override {}
    void finish(const Pc&, int) override {}
};

// The dialogs' entries the result screens read: the title's words and the
// band edges in the unit they were entered in, as the design used them.
DesignState stateOf(const record::DesignInputs& inputs, const filter::Design& design) {
    DesignState state;
    state.filterKind = design.requirements.kind;
    state.approximation = design.requirements.approximation;
    state.response = design.requirements.response;
    state.frequencyUnit = std::string(record::nameOf(inputs.frequencyUnit));
    const double hertz = record::hertzPer(inputs.frequencyUnit);
    for (std::size_t k = 0; k < state.edgeEntry.size(); ++k) state.edgeEntry[k] = design.estimate.edgeHz[k] / hertz;
    layoutResponse(state);
    return state;
}

}  // namespace

// designer's result screen on a VGA screen, as designer draws it.
class ResultPicture::Screen {
public:
    Screen(const record::DesignInputs& inputs, const filter::Design& design)
        : pc_(std::make_unique<OffScreen>(), platform::Recorder{}), state_(stateOf(inputs, design)) {
        pc_.graphics = platform::GraphicsAdapter(platform::AdapterKind::Vga);
        const GlyphSourceKeeper glyphs(pc_, programGlyphTable());
        startupCheck(pc_, state_);
        if (const auto* ladder = std::get_if<filter::Ladder>(&design.result))
            ShowPassiveResult(pc_, state_, *ladder);
        else
            ShowActiveResult(pc_, state_, std::get<filter::SallenKeyChain>(design.result));
    }

    const platform::GraphicsAdapter& graphics() const { return pc_.graphics; }

    // The picture as the store dialog writes it: the result picture saved
    // into the picture buffers and put back on a cleared screen.
    std::vector<PictureRow> storedRows() {
        const GlyphSourceKeeper glyphs(pc_, programGlyphTable());
        saveScreen(pc_, state_);
        switchScreen(pc_, state_, 'G');
        restoreScreen(pc_, state_);
        std::vector<PictureRow> rows;
        for (int row = 0; row < kDesignerPictureRows; ++row) rows.push_back(readScreenRow(pc_.graphics, row));
        return rows;
    }

private:
    Pc pc_;
    DesignState state_;
};

ResultPicture::ResultPicture(const record::DesignInputs& inputs, const filter::Design& design)
    : inputs_(inputs), design_(design) {}

ResultPicture::~ResultPicture() = default;

bool ResultPicture::writePng(const std::filesystem::path& path) {
    if (!screen_ || stored_) {
        screen_ = std::make_unique<Screen>(inputs_, design_);
        stored_ = false;
    }
    return platform::writeGraphicsPng(screen_->graphics(), path, platform::PngCompression::Fast);
}

std::string ResultPicture::pictureFile() {
    if (!screen_ || stored_) screen_ = std::make_unique<Screen>(inputs_, design_);
    stored_ = true;
    const auto bytes = encodePicture(screen_->storedRows());
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace varnel::tools
