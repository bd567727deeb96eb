/*
 * Fits the buttons' font on Windows. It starts from the desktop's message font at the window's
 * dpi. Each candidate height becomes a trial font, which is selected into the form's device
 * context so every button caption can be measured against its button. The chosen height becomes
 * one font that is sent to every button. The Impl keeps that font in `font` and deletes the one it
 * replaces.
 */
#include "caption_fit.h"
#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

// Only parts with an onActivate command count as buttons here; the picture box is skipped. A
// caption fails when its width is more than the button's width less a margin on each side, or when
// the font's cell height is more than the button's height less a margin above and below. At 96
// dpi, for example, a 1200-twip button is 80 pixels wide before the margins.
bool everyCaptionFits(HDC dc, const std::vector<Window::Impl::Part>& controls, UINT dpi)
{
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    for (const Window::Impl::Part& part : controls) {
        if (!part.onActivate)
            continue;
        SIZE text{};
        GetTextExtentPoint32W(dc, part.caption.c_str(), static_cast<int>(part.caption.size()), &text);
        if (text.cx > pixels(part.place.width, dpi) - 2 * scaled(captionMargin, dpi) ||
            metrics.tmHeight > pixels(part.place.height, dpi) - 2 * scaled(lineMargin, dpi))
            return false;
    }
    return true;
}

} // namespace

void Window::Impl::fitCaptions()
{
    NONCLIENTMETRICSW desktop{};
    desktop.cbSize = sizeof desktop;
    // If the metrics cannot be read, the buttons keep whatever font they already had.
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof desktop, &desktop, 0, dpi))
        return;
    // The desktop's message font, or the largest smaller character height,
    // a pixel at a time, at which every caption fits. The sign of the
    // height says how it counts, and is kept.
    LOGFONTW wanted = desktop.lfMessageFont;
    const LONG sign = wanted.lfHeight < 0 ? -1 : 1;
    HDC dc = GetDC(form);
    const int height = fittedSize(static_cast<int>(wanted.lfHeight * sign), scaled(smallestCaptionPixels, dpi),
                                  [&](int candidate) {
                                      LOGFONTW font = wanted;
                                      font.lfHeight = candidate * sign;
                                      HFONT made = CreateFontIndirectW(&font);
                                      const HGDIOBJ old = SelectObject(dc, made);
                                      const bool fits = everyCaptionFits(dc, controls, dpi);
                                      SelectObject(dc, old);
                                      // Each trial font is deselected before it is deleted,
                                      // because GDI will not delete a font that is still selected
                                      // into a device context.
                                      DeleteObject(made);
                                      return fits;
                                  });
    ReleaseDC(form, dc);
    wanted.lfHeight = height * sign;
    // The fitted font is made anew, since every trial font was deleted inside the search.
    HFONT fitted = CreateFontIndirectW(&wanted);
    for (const Part& part : controls)
        if (part.onActivate)
            SendMessageW(part.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fitted), TRUE);
    // The old font is deleted only after every button has been given the new one, so no button is
    // left using a deleted font.
    if (font)
        DeleteObject(font);
    font = fitted;
}

} // namespace ionvale::toolkit
