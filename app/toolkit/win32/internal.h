#pragma once

// What the toolkit's files share among themselves on Windows; nothing
// outside the toolkit includes this.

#include "toolkit.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace ionvale::toolkit {

// The pixels of `twips` at `dpi` dots an inch: 15 twips to a pixel at 96.
inline int pixels(Twips twips, UINT dpi)
{
    return MulDiv(twips, static_cast<int>(dpi), 1440);
}

// A size given in pixels at 96 dots an inch, at `dpi`.
inline int scaled(int pixelsAt96, UINT dpi)
{
    return MulDiv(pixelsAt96, static_cast<int>(dpi), 96);
}

// The number of a picture among the program's resources (resource_ids.h).
int resourceOf(Picture picture);

// The program's texts are UTF-8; Windows takes UTF-16.
std::wstring wide(std::string_view text);

// The program's name, before every word it says about its start.
const std::wstring& programName();

// Says why the program cannot go on, in a message box (a program with
// windows has no console), and ends it with status 1.
[[noreturn]] void failAtStart(const std::wstring& what);

// The window's keyboard navigation: the message loop hands it every
// message first, and skips the messages it takes.
bool takeNavigationKey(const MSG& message);

// The window classes of the form and of the picture box.
void registerWindowClasses();
inline constexpr wchar_t formClass[] = L"IonvaleForm";
inline constexpr wchar_t pictureBoxClass[] = L"IonvalePictureBox";

} // namespace ionvale::toolkit
