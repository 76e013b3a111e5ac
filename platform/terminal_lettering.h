#pragma once
// Lettering that a graphics screen holds only as pixels: a picture picprint
// loads from its file, or a result designer puts back from its copy. Found
// by matching the 8 x 8 graphics font (normal and double size), so that such
// words can be shown as terminal text like the texts drawn as texts.

#include <vector>

#include "platform/graphics_adapter.h"

namespace varnel::platform {

// Words of at least two characters, one of them a letter or digit, in one
// colour on the screen's most common colour, outside the drawn texts; with
// the pixel of their top left corner.
std::vector<DrawnText> recognisedTexts(const GraphicsAdapter& graphics);

}  // namespace varnel::platform
