#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

// The pixels, at 96 dots an inch, that a caption keeps free to either side
// of its button, and above and below its line.
constexpr int captionMargin = 4;
constexpr int lineMargin = 3;
// The smallest character height, in pixels at 96 dots an inch, that the
// font is taken down to.
constexpr int smallestHeight = 7;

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
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof desktop, &desktop, 0, dpi))
        return;
    LOGFONTW wanted = desktop.lfMessageFont;
    HDC dc = GetDC(form);
    HFONT fitted = nullptr;
    for (;;) {
        fitted = CreateFontIndirectW(&wanted);
        const HGDIOBJ old = SelectObject(dc, fitted);
        const bool fits = everyCaptionFits(dc, controls, dpi);
        SelectObject(dc, old);
        const LONG height = wanted.lfHeight < 0 ? -wanted.lfHeight : wanted.lfHeight;
        if (fits || height <= scaled(smallestHeight, dpi))
            break;
        DeleteObject(fitted);
        // A pixel smaller, keeping the sign, which says how the height counts.
        wanted.lfHeight += wanted.lfHeight < 0 ? 1 : -1;
    }
    ReleaseDC(form, dc);
    for (const Part& part : controls)
        if (part.onActivate)
            SendMessageW(part.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(fitted), TRUE);
    if (font)
        DeleteObject(font);
    font = fitted;
}

} // namespace ionvale::toolkit
