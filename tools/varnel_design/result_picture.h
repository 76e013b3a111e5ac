#pragma once
// designer's result screen of a design, drawn off-screen by designer's own
// drawing code on a VGA screen: as the PNG designer records, and as the
// picture file designer stores. Both come from one drawing when the PNG is
// written first.

#include <filesystem>
#include <memory>
#include <string>

#include "record/design_inputs.h"

namespace varnel::tools {

class ResultPicture {
public:
    ResultPicture(const record::DesignInputs& inputs, const filter::Design& design);
    ~ResultPicture();
    ResultPicture(const ResultPicture&) = delete;
    ResultPicture& operator=(const ResultPicture&) = delete;

    // The result screen as designer shows it, without the closing prompt.
    bool writePng(const std::filesystem::path& path);
    // The 401 records of the picture file designer stores.
    std::string pictureFile();

private:
    class Screen;
    const record::DesignInputs& inputs_;
    const filter::Design& design_;
    std::unique_ptr<Screen> screen_;
    bool stored_ = false;  // the screen shows the stored picture put back, no longer the drawing
};

}  // namespace varnel::tools
