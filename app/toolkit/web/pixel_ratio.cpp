#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

EM_JS(void, followScreen, (), { Ionvale.fitToScreen(); });

} // namespace

// The picture comes in the rendering the screen's pixel ratio asks for
// (the page offers both, and the browser picks, as picture_choice.h says).
// Where the screen is smaller than the window, a phone's or a split
// screen's, the whole window is scaled down to fit, its layout unchanged,
// and again whenever the screen's size changes; never up past its size.
void fitToScreen()
{
    followScreen();
}

} // namespace ionvale::toolkit
