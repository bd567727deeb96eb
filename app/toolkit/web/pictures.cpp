#include "internal.h"

namespace ionvale::toolkit {

// The pictures sit beside the page: the icon as a PNG image, the
// background packed as PNG images from its bitmaps.
const char* pictureFile(Picture picture, bool sharp)
{
    switch (picture) {
    case Picture::programIcon:
        return sharp ? "ionvale-64.png" : "ionvale.png";
    case Picture::background:
        return sharp ? "background@2x.png" : "background.png";
    }
    return nullptr;
}

} // namespace ionvale::toolkit
