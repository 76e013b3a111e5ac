#include "designer/pictures/store_picture.h"

namespace varnel {

void storePicture(Pc&, DesignState&) {}

}  // namespace varnel
