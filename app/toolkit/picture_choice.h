#pragma once

// Which rendering of a picture is drawn at a screen's pixel ratio (dots an
// inch over 96). The background comes in two: as designed, and drawn at
// twice its resolution ("@2x").

namespace ionvale::toolkit {

enum class Rendering {
    plain,        // the picture as designed, pixel for pixel
    sharp,        // the double-resolution rendering, as it is
    sharpScaled,  // the double-resolution rendering, scaled smoothly to the ratio
};

constexpr Rendering renderingFor(double ratio, bool hasSharp)
{
    if (ratio <= 1 || !hasSharp)
        return Rendering::plain;
    return ratio == 2 ? Rendering::sharp : Rendering::sharpScaled;
}

} // namespace ionvale::toolkit
