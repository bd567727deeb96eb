#pragma once

// Twips to pixels, as every platform turns the layout into pixels.

#include "twips.h"

namespace ionvale::toolkit {

inline constexpr int twipsPerInch = 1440;
// At 96 dots an inch, a pixel is 15 twips.
inline constexpr int usualDpi = 96;

// The pixels of `twips` at `dpi` dots an inch, rounded to the nearest pixel
// (a half away from zero), as Windows' MulDiv rounds.
constexpr int pixels(Twips twips, int dpi = usualDpi)
{
    const long long scaled = static_cast<long long>(twips) * dpi;
    const long long half = twipsPerInch / 2;
    return static_cast<int>((scaled >= 0 ? scaled + half : scaled - half) / twipsPerInch);
}

// A length given in pixels at 96 dots an inch, at `dpi`, rounded likewise.
constexpr int scaled(int pixelsAtUsualDpi, int dpi)
{
    return pixels(pixelsAtUsualDpi * (twipsPerInch / usualDpi), dpi);
}

} // namespace ionvale::toolkit
