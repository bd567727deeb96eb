#pragma once

// What the toolkit's files share among themselves on Windows; nothing
// outside the toolkit includes this.

#include "pixels.h"
#include "toolkit.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace ionvale::toolkit {

// Twips, and lengths in pixels at 96 dots an inch, at the window's `dpi`.
inline int pixels(Twips twips, UINT dpi)
{
    return toolkit::pixels(twips, static_cast<int>(dpi));
}

inline int scaled(int pixelsAtUsualDpi, UINT dpi)
{
    return toolkit::scaled(pixelsAtUsualDpi, static_cast<int>(dpi));
}

// The program's texts are UTF-8; Windows takes UTF-16.
inline std::wstring wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), converted.data(), size);
    return converted;
}

// The program's name, before every word it says about its start.
const std::wstring& programName();

// Says why the program cannot go on, in a message box (a program with
// windows has no console), and ends it with status 1.
[[noreturn]] void failAtStart(const std::wstring& what);

// The keyboard navigation of the window a message is for: the message loop
// hands it every message first, and skips the messages it takes.
bool takeNavigationKey(const MSG& message);

// The window classes of the form and of the picture box.
void registerWindowClasses();
inline constexpr wchar_t formClass[] = L"IonvaleForm";
inline constexpr wchar_t pictureBoxClass[] = L"IonvalePictureBox";

// The program's pictures among its resources (pictures.cpp): the icon's
// number, and a picture's plain or double-resolution rendering decoded into
// a bitmap the screen draws from (nullptr where it has none).
int iconResource(Picture picture);
HBITMAP loadRendering(Picture picture, bool sharp);

} // namespace ionvale::toolkit
