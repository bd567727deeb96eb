#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

// The window's icon at the size Windows shows for `metric` at `dpi`.
HICON loadIcon(int icon, int metricX, int metricY, UINT dpi)
{
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon), IMAGE_ICON,
                                         GetSystemMetricsForDpi(metricX, dpi), GetSystemMetricsForDpi(metricY, dpi),
                                         LR_DEFAULTCOLOR));
}

} // namespace

// The program is aware of each screen's density (its manifest says so):
// the window is laid out in twips at the density it is shown at, and again
// whenever that changes, as if the program had started there.

void Window::Impl::layOut(UINT newDpi)
{
    dpi = newDpi;
    for (const Part& part : controls) {
        MoveWindow(part.hwnd, pixels(part.place.left, dpi), pixels(part.place.top, dpi),
                   pixels(part.place.width, dpi), pixels(part.place.height, dpi), TRUE);
    }
    fitCaptions();
    // The icons in the sizes the title bar and the task switcher show.
    HICON big = loadIcon(icon, SM_CXICON, SM_CYICON, dpi);
    HICON small = loadIcon(icon, SM_CXSMICON, SM_CYSMICON, dpi);
    SendMessageW(form, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(form, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    for (HICON old : {bigIcon, smallIcon})
        if (old)
            DestroyIcon(old);
    bigIcon = big;
    smallIcon = small;
}

void Window::Impl::followDpi(UINT newDpi, const RECT& suggested)
{
    layOut(newDpi);
    SetWindowPos(form, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace ionvale::toolkit
