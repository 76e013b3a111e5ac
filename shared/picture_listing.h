#pragma once
// The text-screen listing of the stored pictures and the entry of a picture
// name, in designer's and picprint's words.

#include <string>
#include <string_view>

#include "shared/console_ops.h"
#include "shared/picture_listing_data.h"

namespace varnel {

// Lists the pictures "*." + extension of the current directory; true when
// there is none.
bool listPictures(Pc& pc, PromptAnchor& anchor, ListingProgram program, std::string_view extension);

// Takes a name of one to eight characters and asks to confirm it. Returns the
// name with a point and the extension, or an empty text after N. `answer`
// receives 'A' for yes, 'N' for no and, in picprint, Esc (27) for "ask again
// keeping the name".
std::string enterPictureName(Pc& pc, ListingProgram program, std::string_view extension, char& answer);

}  // namespace varnel
