/*
 * Picks one font size for the page's buttons. It starts from the page's own button font size, then
 * asks the page whether every caption fits at a candidate size, with the side and line margins,
 * and gives the result to the page.
 */
#include "caption_fit.h"
#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

EM_JS(int, pageFontPixels, (), { return Ionvale.buttonFontPixels(); });

EM_JS(int, captionsFitAt, (int pixels, int margin, int lineMargin), {
    return Ionvale.captionsFit(pixels, margin, lineMargin) ? 1 : 0;
});

EM_JS(void, setCaptionFont, (int pixels), { Ionvale.setButtonFont(pixels); });

} // namespace

void Window::Impl::fitCaptions()
{
    const int size = fittedSize(pageFontPixels(), smallestCaptionPixels, [](int pixels) {
        return captionsFitAt(pixels, captionMargin, lineMargin) != 0;
    });
    setCaptionFont(size);
}

} // namespace ionvale::toolkit
