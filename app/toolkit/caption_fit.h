#pragma once

// How the buttons' captions are fitted: every platform gives all 32 buttons
// one font, the desktop's, or where a caption would not fit, the largest
// smaller size at which every caption does.

namespace ionvale::toolkit {

// The pixels, at 96 dots an inch, that a caption keeps free to either side
// of its button, and above and below its line.
inline constexpr int captionMargin = 4;
inline constexpr int lineMargin = 3;
// The smallest character height, in pixels at 96 dots an inch, that the
// font is taken down to; smaller than any desktop would choose.
inline constexpr int smallestCaptionPixels = 7;

// The largest size from `desktop` down, a step of one at a time, at which
// `fits(size)` holds, but no smaller than `smallest`.
template <typename Fits>
int fittedSize(int desktop, int smallest, Fits fits)
{
    int size = desktop;
    while (size > smallest && !fits(size))
        --size;
    return size;
}

} // namespace ionvale::toolkit
