/*
 * Draws and drives the picture box. BoxPicture owns up to three bitmaps: the plain and
 * double-resolution renderings from the resources, and a copy scaled for the current dpi. It frees
 * all of them when it goes. draw asks renderingFor which rendering suits the window's dpi. The
 * box's window procedure finds the window's Impl through the pointer given at creation. It paints
 * the part's picture, takes the focus on a click, and runs the command of any button whose click
 * notification reaches it.
 */
#include "picture_choice.h"
#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

// `info` starts zeroed, so if GetObjectW fails the size comes back as 0 by 0.
SIZE sizeOf(HBITMAP bitmap)
{
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return {info.bmWidth, info.bmHeight};
}

// Copies the whole bitmap unscaled with its top-left at `at`. The source DC gets its old object
// back before it is deleted.
void blit(HDC dc, POINT at, HBITMAP bitmap)
{
    const SIZE size = sizeOf(bitmap);
    HDC source = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(source, bitmap);
    BitBlt(dc, at.x, at.y, size.cx, size.cy, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
}

} // namespace

BoxPicture::~BoxPicture()
{
    for (HBITMAP bitmap : {plain_, sharp_, drawn_})
        if (bitmap)
            DeleteObject(bitmap);
}

void BoxPicture::load(Picture picture)
{
    plain_ = loadRendering(picture, false);
    sharp_ = loadRendering(picture, true);
}

void BoxPicture::draw(HDC dc, POINT at, UINT dpi)
{
    // Without the plain rendering nothing is drawn, even if the sharp one loaded.
    if (!plain_)
        return;
    // The density is given as a ratio to usualDpi, together with whether a sharp rendering exists.
    // renderingFor then chooses plain, sharp, or sharp scaled.
    const Rendering rendering = renderingFor(static_cast<double>(dpi) / usualDpi, sharp_ != nullptr);
    if (rendering != Rendering::sharpScaled) {
        blit(dc, at, rendering == Rendering::sharp ? sharp_ : plain_);
        return;
    }
    // The sharp rendering, scaled smoothly once for this density.
    if (drawnDpi_ != dpi) {
        if (drawn_)
            DeleteObject(drawn_);
        const SIZE plain = sizeOf(plain_);
        const SIZE sharp = sizeOf(sharp_);
        // The target takes the plain rendering's size scaled to the dpi, so the picture covers the
        // same area in twips at every density.
        const int width = scaled(plain.cx, dpi);
        const int height = scaled(plain.cy, dpi);
        drawn_ = CreateCompatibleBitmap(dc, width, height);
        HDC target = CreateCompatibleDC(dc);
        HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ oldTarget = SelectObject(target, drawn_);
        const HGDIOBJ oldSource = SelectObject(source, sharp_);
        // HALFTONE gives smooth scaling, and GDI expects the brush origin to be set after choosing
        // that mode.
        SetStretchBltMode(target, HALFTONE);
        SetBrushOrgEx(target, 0, 0, nullptr);
        StretchBlt(target, 0, 0, width, height, source, 0, 0, sharp.cx, sharp.cy, SRCCOPY);
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
        DeleteDC(source);
        DeleteDC(target);
        drawnDpi_ = dpi;
    }
    blit(dc, at, drawn_);
}

// The picture box: draws its bitmap at the top-left of its client area over
// the 3D face colour, takes the focus when clicked, does nothing with keys,
// and hands its buttons' clicks to their commands.
LRESULT CALLBACK Window::Impl::pictureBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_NCCREATE carries the Impl pointer given as the creation parameter. Messages that arrive
    // before it find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(box, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(box, GWLP_USERDATA));
    if (!impl)
        return DefWindowProcW(box, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(box, &paint);
        if (Part* part = impl->partOf(box); part && part->picture)
            part->picture->draw(dc, {0, 0}, impl->dpi);
        EndPaint(box, &paint);
        return 0;
    }
    // A click gives the box the focus, which it can hold. There is no other mouse handling.
    case WM_LBUTTONDOWN:
        SetFocus(box);
        return 0;
    // Buttons inside the box notify it with BN_CLICKED and their own handle in lParam. partOf maps
    // that handle back to its Part.
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            if (Part* part = impl->partOf(reinterpret_cast<HWND>(lParam)); part && part->onActivate)
                part->onActivate();
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(box, message, wParam, lParam);
}

} // namespace ionvale::toolkit
