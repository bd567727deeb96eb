// The Windows program end to end, under Wine: started as a pupil starts it,
// looked at and driven from outside through the Win32 API, as another
// program (a screen reader, a test robot) sees it. Every expectation comes
// from the tests' own account of what the program must show
// (tests/expected/commands.tsv), not from the program's tables.
//
// Usage: e2e_windows PROGRAM.exe DPI AUTHOR_FILE [SCREENSHOT_FOLDER | --start]
// AUTHOR_FILE holds the configured author and e-mail address, a line each.
// With --start, only the start, the layout, Ferric's boxes and the close are
// checked (for a program as a package installed it).

#include "checks.h"
#include "expected/expected.h"

#include <windows.h>

#include <initguid.h>
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;


// Waits, on a loaded machine too, for `done`.
bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    // Polls every 5 ms; returns false once the limit has passed without `done` returning true.
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

std::wstring windowText(HWND hwnd)
{
    // The buffer is zeroed, so a failed call gives an empty text; longer titles are cut at 1023
    // characters.
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}

std::wstring className(HWND hwnd)
{
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

std::vector<HWND> children(HWND parent)
{
    std::vector<HWND> found;
    // Direct children only, in z order; grandchildren such as the picture box's buttons need a
    // second call on their parent.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        found.push_back(child);
    return found;
}

// A rectangle in `parent`'s client area.
RECT placeIn(HWND hwnd, HWND parent)
{
    RECT place;
    GetWindowRect(hwnd, &place);
    // GetWindowRect gives screen coordinates; mapping both corners from the screen (nullptr) into
    // `parent` gives its client coordinates, e.g. a button at screen (100, 200) under a client
    // origin of (90, 150) comes out at (10, 50).
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

std::string describe(const RECT& r)
{
    char text[80];
    // Printed as (left, top) width x height, the form the failure messages use.
    std::snprintf(text, sizeof text, "(%ld, %ld) %ld x %ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return text;
}

bool operator==(const RECT& a, const RECT& b)
{
    // Lets checks and std::equal compare rectangles; EqualRect is nonzero only when all four
    // coordinates match.
    return EqualRect(&a, &b) != 0;
}

// ---------------------------------------------------------------- input

void sendKey(WORD key, bool shift = false)
{
    // Shift down, key down, key up and Shift up go out in one SendInput call, so they reach the
    // foreground window together and in this order.
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    if (shift)
        add(VK_SHIFT, false);
    add(key, false);
    add(key, true);
    if (shift)
        add(VK_SHIFT, true);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    // The pause gives the program time to handle the key before the next one is sent.
    std::this_thread::sleep_for(60ms);
}

void clickAt(POINT screen)
{
    // Absolute mouse coordinates run from 0 to 65535 across the screen: x = 512 on a screen 1024
    // wide becomes 32768 + 1.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        input.mi.dx = MulDiv(screen.x, 65536, width) + 1;
        input.mi.dy = MulDiv(screen.y, 65536, height) + 1;
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    // The same absolute point serves all three events: a move there, then a press and a release of
    // the left button.
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
    std::this_thread::sleep_for(60ms);
}

POINT centreOf(HWND hwnd)
{
    RECT place;
    GetWindowRect(hwnd, &place);
    // The centre of the window's rectangle in screen coordinates, as clickAt takes it.
    return {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
}

// ---------------------------------------------------------------- the program

struct Program {
    // `process` comes from CreateProcessW in main, `form` from findForm, and `picture` and
    // `buttons` from checkLayout; a slot in `buttons` stays null where no button's caption
    // matched.
    PROCESS_INFORMATION process{};
    HWND form = nullptr;
    HWND picture = nullptr;
    std::vector<HWND> buttons;  // Command1 .. Command32, by caption
};

// Passed to the callback through the LPARAM; the first visible, unowned window of the process with
// that exact title ends the search, since the callback then returns FALSE.
HWND findForm(DWORD processId)
{
    struct Search {
        DWORD processId;
        HWND found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(hwnd, &owner);
            if (owner == search->processId && IsWindowVisible(hwnd) && !GetWindow(hwnd, GW_OWNER) &&
                windowText(hwnd) == L"Ionvale,1st Edition") {
                search->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The message boxes the program has open: dialogs owned by its window.
std::vector<HWND> openBoxes(HWND form)
{
    // Any visible standard dialog (class #32770) owned by the form counts, whichever process made
    // it.
    struct Search {
        HWND form;
        std::vector<HWND> found;
    } search{form, {}};
    EnumWindows(
        [](HWND hwnd, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            if (IsWindowVisible(hwnd) && className(hwnd) == L"#32770" && GetWindow(hwnd, GW_OWNER) == search->form)
                search->found.push_back(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND focusOf(HWND window)
{
    // cbSize must be set before GetGUIThreadInfo; the focus is read from the thread that owns
    // `window`, and stays null if the call fails.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info);
    return info.hwndFocus;
}

void bringForward(HWND window)
{
    // The wait is bounded at 5 s and its result is not checked; a key sent afterwards goes
    // wherever the foreground is.
    if (GetForegroundWindow() == window)
        return;
    SetForegroundWindow(window);
    waitFor([window] { return GetForegroundWindow() == window; }, 5s);
}

// ---------------------------------------------------------------- expectations

// What the program must show: expected/commands.tsv, read at start.
expected::Commands commands;

// Zero-based: index 0 is the first button of commands.tsv, index 26 the one the checks below treat
// as Ferric.
const expected::Button& ion(int index)
{
    return commands.buttons[static_cast<std::size_t>(index)];
}

std::vector<std::wstring> wideTexts(const std::vector<std::string>& texts)
{
    // The expected texts are UTF-8 and the window texts UTF-16, so they are converted before any
    // comparison.
    std::vector<std::wstring> converted;
    for (const std::string& text : texts)
        converted.push_back(wide(text));
    return converted;
}

// ---------------------------------------------------------------- boxes

// How the boxes are answered, in turn: every way leads on to the next.
enum class Answer { okButton, returnKey, spaceKey, escapeKey, closeBox };
// In the order of Answer, indexed by its value.
const char* const answerNames[] = {"its OK button", "Return", "Space", "Escape", "its close box"};
// Shared by every box the run meets, so answers rotate across commands: box 1 by OK, box 2 by
// Return, through box 5 by the close box, and box 6 by OK again.
int nextAnswer = 0;

HWND waitForBox(HWND form, HWND previous = nullptr)
{
    HWND box = nullptr;
    // Only exactly one open box counts, and never `previous`, so the box just answered is not
    // taken for the next one; null after the 10 s default.
    waitFor([&] {
        const std::vector<HWND> boxes = openBoxes(form);
        box = boxes.size() == 1 && boxes.front() != previous ? boxes.front() : nullptr;
        return box != nullptr;
    });
    return box;
}

// Checks the box on screen and answers it. Returns its text.
std::wstring readAndAnswer(HWND form, HWND box, const std::string& context)
{
    wchar_t text[1024] = {};
    // The message text, from the box's static control with ID 0xFFFF, read before the box is
    // answered.
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    checkEqual(windowText(box), L"IONVAL~1", context + ": the box's title");
    // A modal box disables its owner; an enabled form would mean the box does not block it.
    check(!IsWindowEnabled(form), context + ": the window takes no input while a box is open");
    check(openBoxes(form).size() == 1, context + ": one box at a time");
    int buttons = 0;
    HWND ok = nullptr;
    for (HWND child : children(box)) {
        if (!IsWindowVisible(child))
            continue;
        if (className(child) == L"Button") {
            ++buttons;
            ok = child;
        }
        // An icon control showing no icon still exists; STM_GETICON must give null.
        if (className(child) == L"Static" && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
            check(SendMessageW(child, STM_GETICON, 0, 0) == 0, context + ": the box shows no icon");
    }
    // `ok` holds the last visible button found, so with exactly one it is that button, which must
    // carry IDOK and read "OK".
    check(buttons == 1 && ok && GetDlgCtrlID(ok) == IDOK && windowText(ok) == L"OK",
          context + ": the box has one button, OK");

    const auto answer = static_cast<Answer>(nextAnswer++ % 5);
    // The OK button and the close box get posted messages; keys go through SendInput to the
    // foreground window, hence bringForward first.
    if (answer == Answer::okButton) {
        PostMessageW(ok, BM_CLICK, 0, 0);
    } else if (answer == Answer::closeBox) {
        PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        bringForward(box);
        sendKey(answer == Answer::returnKey ? VK_RETURN : answer == Answer::spaceKey ? VK_SPACE : VK_ESCAPE);
    }
    // Answered once the box is destroyed or hidden.
    const bool closed = waitFor([box] { return !IsWindow(box) || !IsWindowVisible(box); });
    check(closed, context + ": the box closes when answered with " + answerNames[static_cast<int>(answer)]);
    // The text read before answering, since the box may no longer exist.
    return text;
}

// Reads the boxes that follow a command and compares them with `expected`.
void expectSequence(HWND form, const std::vector<std::wstring>& expected, const std::string& context)
{
    // Passed to waitForBox so that each box must be a new window.
    HWND previous = nullptr;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string which = context + ", box " + std::to_string(i + 1);
        HWND box = waitForBox(form, previous);
        // The first missing box ends the sequence, so the later expected texts go unchecked rather
        // than each failing.
        if (!box) {
            check(false, which + ": no box opened");
            return;
        }
        checkEqual(readAndAnswer(form, box, which), expected[i], which + ": the text");
        previous = box;
    }
    // The sequence is over: no further box, and the window takes input again.
    std::this_thread::sleep_for(150ms);
    check(openBoxes(form).empty(), context + ": no box after the last");
    // The form is enabled again only when the last modal box has gone.
    check(waitFor([form] { return IsWindowEnabled(form) != 0; }), context + ": the window takes input after the last box");
}

// ---------------------------------------------------------------- screenshots

void screenshot(const std::wstring& folder, const std::wstring& name)
{
    // With no folder given, screenshots are skipped.
    if (folder.empty())
        return;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // Positive height makes the DIB bottom-up, the row order a BMP file stores; 24 bits a pixel,
    // and 3780 pixels a metre is about 96 dots an inch.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, height, 1, 24, BI_RGB, 0, 3780, 3780, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();
    // BMP rows are padded to a multiple of 4 bytes: a screen 1366 wide gives 4098 bytes, padded to
    // 4100.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    const DWORD imageSize = stride * static_cast<DWORD>(height);
    // The BMP signature, the whole file's size, and where the pixels start: right after both
    // headers.
    BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageSize),
                          0, 0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    std::ofstream out(std::filesystem::path(folder) / (name + L".bmp"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof info.bmiHeader);
    out.write(static_cast<const char*>(bits), imageSize);
    // The bitmap is deselected before it is deleted, and the screen's DC released last.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace

namespace {

// ---------------------------------------------------------------- captions

// The screen's pixels in `area` (screen coordinates), top row first.
std::vector<COLORREF> capture(const RECT& area)
{
    // Negative height below makes the DIB top-down, so row 0 is the top; at 32 bits a pixel rows
    // need no padding and pixel (x, y) is at y × width + x.
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const DWORD*>(bits);
    // Each value holds 0x00RRGGBB, not COLORREF's byte order, as the callers read it.
    std::vector<COLORREF> out(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return out;
}

// Each caption is drawn whole inside its button, with room to either side:
// the ink (pixels far from the button's face colour, inside its 3D edge)
// keeps 4 pixels at 96 dots an inch from the button's sides, at whatever
// size the desktop's message font is. No button may have the focus, whose
// mark would count as ink.
void checkCaptionsFit(const Program& program, UINT dpi)
{
    // MulDiv rounds to the nearest pixel: at 120 dots an inch the margin is 5 and the edge 3.75,
    // which becomes 4.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int margin = MulDiv(4, static_cast<int>(dpi), 96);
    const int edge = MulDiv(3, static_cast<int>(dpi), 96);
    for (int i = 0; i < 32; ++i) {
        HWND button = program.buttons[static_cast<std::size_t>(i)];
        // A button checkLayout could not find by its caption has already failed there.
        if (!button)
            continue;
        RECT place;
        GetWindowRect(button, &place);
        const int width = place.right - place.left;
        const int height = place.bottom - place.top;
        const std::vector<COLORREF> pixels = capture(place);
        int first = width, last = -1;
        // The band of width `edge` on every side is skipped, so the 3D border never counts as ink.
        for (int y = edge; y < height - edge; ++y) {
            for (int x = edge; x < width - edge; ++x) {
                const DWORD pixel = pixels[static_cast<std::size_t>(y * width + x)];  // 0x00RRGGBB
                // The summed difference of the three channels, 0 to 765: black ink on a face of
                // (240, 240, 240) gives 720, well over 192.
                const int differs = std::abs(static_cast<int>((pixel >> 16) & 0xFF) - GetRValue(face)) +
                                    std::abs(static_cast<int>((pixel >> 8) & 0xFF) - GetGValue(face)) +
                                    std::abs(static_cast<int>(pixel & 0xFF) - GetBValue(face));
                // `first` and `last` track the leftmost and rightmost ink column over all rows, so
                // a wide caption on any line is caught.
                if (differs > 192) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        const std::string name = "Command" + std::to_string(i + 1);
        check(last >= 0, name + "'s caption is drawn");
        // Room on the left is `first` pixels, on the right width - 1 - last.
        if (last >= 0)
            check(first >= margin && width - 1 - last >= margin,
                  name + "'s caption keeps " + std::to_string(margin) + " pixels to either side: its ink runs from " +
                      std::to_string(first) + " to " + std::to_string(last) + " in a button " + std::to_string(width) +
                      " wide");
    }
}

// The picture, at the usual density, drawn pixel for pixel as the bitmap
// in resources/ holds it: a strip between the first two columns of
// buttons, down through the blue square and the medal's rim.
void checkPictureDrawn(const Program& program)
{
    // Loaded from the file as a DIB section, so its pixels can be read back unchanged.
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, wide(IONVALE_RESOURCES_DIR "/background.bmp").c_str(),
                                                     IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    check(bitmap != nullptr, "the background bitmap can be read for comparison");
    if (!bitmap)
        return;
    BITMAP size{};
    GetObjectW(bitmap, sizeof size, &size);
    std::vector<DWORD> designed(static_cast<std::size_t>(size.bmWidth) * static_cast<std::size_t>(size.bmHeight));
    BITMAPINFO info{};
    // Negative height gives top-down 32-bit rows, the same layout capture() returns, so both index
    // alike.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size.bmWidth, -size.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(size.bmHeight), designed.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(bitmap);

    POINT origin{0, 0};
    ClientToScreen(program.picture, &origin);
    // Columns 140 to 249 and rows 0 to 454 of the picture box's client area, 110 × 455 pixels; the
    // caller runs this only at 96 dots an inch, where the bitmap is drawn unscaled.
    const RECT strip{origin.x + 140, origin.y, origin.x + 250, origin.y + 455};
    const std::vector<COLORREF> drawn = capture(strip);
    int compared = 0, differing = 0, square = 0;
    for (int y = 0; y < 455; ++y) {
        for (int x = 140; x < 250; ++x) {
            const DWORD want = designed[static_cast<std::size_t>(y * size.bmWidth + x)] & 0xFFFFFF;
            // The strip starts at column 140, so the screen's column x is x - 140 in a row 110
            // wide.
            const DWORD got = drawn[static_cast<std::size_t>(y * 110 + (x - 140))] & 0xFFFFFF;
            ++compared;
            differing += want != got;
            // Counting blue pixels proves the strip crosses the square, so a match over plain
            // white alone cannot pass.
            square += (want & 0xFF) > ((want >> 16) & 0xFF) + 60;  // blue, not the white field
        }
    }
    check(square > 1000, "the strip compared crosses the blue square (" + std::to_string(square) + " of its pixels)");
    check(differing == 0,
          "the picture is drawn as the bitmap holds it: " + std::to_string(differing) + " of " +
              std::to_string(compared) + " pixels differ");
}

// ---------------------------------------------------------------- the executable

std::wstring versionValue(const std::vector<char>& info, const wchar_t* name)
{
    wchar_t* value = nullptr;
    UINT length = 0;
    // 040904B0 is the US English block in Unicode code page 1200.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return L"(none)";
    // `length` counts characters and may include the terminating null, which is dropped.
    return std::wstring(value, length && value[length - 1] == L'\0' ? length - 1 : length);
}

void checkExecutable(const std::wstring& program, const std::wstring& author)
{
    DWORD ignored = 0;
    // A size of 0 (no resource, or an unreadable file) leaves the vector empty and the string
    // checks are skipped.
    std::vector<char> info(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    check(!info.empty() && GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(info.size()), info.data()),
          "the executable carries a version resource");
    if (!info.empty()) {
        checkEqual(versionValue(info, L"ProductName"), L"IONVAL~1", "ProductName");
        checkEqual(versionValue(info, L"InternalName"), L"IONVAL~1", "InternalName");
        checkEqual(versionValue(info, L"OriginalFilename"), L"IONVAL~1.exe", "OriginalFilename");
        checkEqual(versionValue(info, L"FileVersion"), L"1.00", "FileVersion");
        checkEqual(versionValue(info, L"ProductVersion"), L"1.00", "ProductVersion");
        checkEqual(versionValue(info, L"CompanyName"), author, "CompanyName, the author as configured");
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        // 0x00010000 in the high word with 0 in the low word means 1.0.0.0.
        check(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed &&
                  fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0 &&
                  fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0,
              "the numeric file and product versions are 1.0.0.0");
    }

    // Loaded as data, so the resources can be read without running the program's code.
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(image != nullptr, "the executable's resources can be read");
    if (!image)
        return;
    // The manifest: Wine treats every program as aware of each screen's
    // density, so what the program asks of real Windows is read here.
    if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        const auto* data = static_cast<const char*>(LockResource(LoadResource(image, found)));
        const std::string manifest(data, SizeofResource(image, found));
        for (const char* wanted : {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<",
                                   "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                                   "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
                                   "level=\"asInvoker\""})
            check(manifest.find(wanted) != std::string::npos, std::string("the manifest says ") + wanted);
    } else {
        check(false, "the executable carries a manifest");
    }
    // The first icon group, which Explorer shows: the 16-colour icon at 32
    // pixels first, and the sizes of today's Explorer and taskbar.
    HRSRC group = nullptr;
    // Type 14 is an icon group; the callback keeps the first name and returns FALSE to stop, so
    // `group` is the first in enumeration order.
    EnumResourceNamesW(
        image, MAKEINTRESOURCEW(14),
        [](HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            *reinterpret_cast<HRSRC*>(found) = FindResourceW(module, name, MAKEINTRESOURCEW(14));
            return FALSE;
        },
        reinterpret_cast<LONG_PTR>(&group));
    if (group) {
#pragma pack(push, 2)
        struct Entry {
            BYTE width, height, colours, reserved;
            WORD planes, bitCount;
            DWORD bytes;
            WORD id;
        };
        struct Directory {
            WORD reserved, type, count;
            Entry entries[1];
        };
#pragma pack(pop)
        const auto* directory = static_cast<const Directory*>(LockResource(LoadResource(image, group)));
        check(directory->count >= 1 && directory->entries[0].width == 32 && directory->entries[0].bitCount == 4,
              "the executable's icon is 32 x 32 in 16 colours first");
        std::vector<int> sizes;
        for (int i = 0; i < directory->count; ++i)
            sizes.push_back(directory->entries[i].width ? directory->entries[i].width : 256);
        for (int size : {16, 24, 32, 48, 256})
            check(std::find(sizes.begin(), sizes.end(), size) != sizes.end(),
                  "the executable's icon comes at " + std::to_string(size) + " pixels");
    } else {
        check(false, "the executable carries an icon");
    }
    FreeLibrary(image);
}

// ---------------------------------------------------------------- the window

void checkLayout(Program& program, UINT dpi)
{
    // Sizes at 96 dots an inch taken to `dpi`: at 192 the client area must be 1360 × 920.
    const auto px = [dpi](int at96) { return MulDiv(at96, static_cast<int>(dpi), 96); };
    RECT client;
    GetClientRect(program.form, &client);
    check(client.right == px(680) && client.bottom == px(460),
          "the client area is " + std::to_string(px(680)) + " x " + std::to_string(px(460)) + ", not " +
              describe(client));
    const LONG style = GetWindowLongW(program.form, GWL_STYLE);
    check((style & WS_THICKFRAME) && (style & WS_MINIMIZEBOX) && (style & WS_MAXIMIZEBOX) && (style & WS_SYSMENU),
          "the window has a sizable frame, a system menu and minimize and maximize boxes");
    check(!IsZoomed(program.form) && !IsIconic(program.form), "the window starts in its normal state");
    check(GetMenu(program.form) != nullptr, "the window has a menu bar");
    // The executable's icon is read above; the screenshots show the title
    // bar's.
    skip("the window's icon: Wine cannot tell another program a window's icon, by message or by class");

    const std::vector<HWND> formChildren = children(program.form);
    // The buttons must be the picture box's children, not the window's.
    check(formChildren.size() == 1, "the picture box is the window's only child");
    if (formChildren.empty())
        return;
    program.picture = formChildren.front();
    check(placeIn(program.picture, program.form) == RECT{0, 0, px(873), px(497)},
          "the picture box stands at (0, 0), " + std::to_string(px(873)) + " x " + std::to_string(px(497)) +
              ", not " + describe(placeIn(program.picture, program.form)));
    check((GetWindowLongW(program.picture, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0,
          "the picture box has a sunken border");

    const std::vector<HWND> buttons = children(program.picture);
    check(buttons.size() == 32, "32 buttons in the picture box, not " + std::to_string(buttons.size()));
    // Slot i gets whichever button's text equals the caption of the i-th expected button, so the
    // order does not depend on the window's z order.
    program.buttons.assign(32, nullptr);
    for (HWND button : buttons) {
        for (int i = 0; i < 32; ++i)
            if (windowText(button) == wide(ion(i).caption))
                program.buttons[static_cast<std::size_t>(i)] = button;
    }
    for (int i = 0; i < 32; ++i) {
        const expected::Button& wanted = ion(i);
        HWND button = program.buttons[static_cast<std::size_t>(i)];
        const std::string name = wanted.name + " \"" + wanted.caption + "\"";
        check(button != nullptr, name + " is there, its caption letter for letter");
        if (!button)
            continue;
        check(className(button) == L"Button" &&
                  (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON,
              name + " is a push button, not the default button");
        // Twips at 15 to a pixel at 96 dots an inch, rounded to the nearest pixel.
        const auto twips = [dpi](int value) { return MulDiv(value, static_cast<int>(dpi), 1440); };
        const RECT expected{twips(wanted.left), twips(wanted.top), twips(wanted.left) + twips(wanted.width),
                            twips(wanted.top) + twips(wanted.height)};
        const RECT actual = placeIn(button, program.picture);
        check(actual == expected, name + " stands at " + describe(expected) + ", not " + describe(actual));
    }
}

void checkTabOrder(Program& program)
{
    bringForward(program.form);
    check(focusOf(program.form) == program.picture, "the picture box has the focus at start");
    // Slot 0 is the picture box and slot n the button whose tab index is n, so Tab from slot n
    // must reach slot n + 1.
    std::vector<HWND> order(33, nullptr);
    order[0] = program.picture;
    for (int i = 0; i < 32; ++i)
        order[static_cast<std::size_t>(ion(i).tab)] = program.buttons[static_cast<std::size_t>(i)];
    // 33 presses go round the whole ring: press 33 must land on slot 33 % 33 = 0, back on the
    // picture box.
    for (std::size_t step = 1; step <= 33; ++step) {
        sendKey(VK_TAB);
        HWND expected = order[step % 33];
        const bool moved = waitFor([&] { return focusOf(program.form) == expected; }, 2s);
        check(moved, "Tab " + std::to_string(step) + " focuses \"" + narrow(windowText(expected)) + "\", not \"" +
                         narrow(windowText(focusOf(program.form))) + "\"");
        // Once the focus is lost, every later step would fail too.
        if (!moved)
            return;
    }
    sendKey(VK_TAB, true);
    // Backward from the picture box goes to the last slot.
    check(waitFor([&] { return focusOf(program.form) == order[32]; }, 2s), "Shift+Tab from the picture focuses Mangannic");
    // Back to Hydrogen, and Space presses it.
    for (int i = 0; i < 2; ++i)
        sendKey(VK_TAB);
    check(waitFor([&] { return focusOf(program.form) == order[1]; }, 2s), "Tab again focuses Hydrogen");
    sendKey(VK_SPACE);
    expectSequence(program.form, wideTexts(commands.button("Hydrogen ").texts), "Space on Hydrogen");
}

void checkEveryButton(Program& program, const std::wstring& screenshots, UINT dpi)
{
    // Every button is pressed by a posted BM_CLICK, whatever has the focus.
    for (int i = 0; i < 32; ++i) {
        HWND button = program.buttons[static_cast<std::size_t>(i)];
        if (!button)
            continue;
        const auto clicked = Clock::now();
        PostMessageW(button, BM_CLICK, 0, 0);
        // Index 26, Ferric, is also timed from click to its first box and photographed, 300 ms
        // later so the box is fully drawn; expectSequence then finds the same box, since it passes
        // no previous box.
        if (i == 26) {
            // Ferric: the time to its first box, and a look at it.
            if (waitForBox(program.form)) {
                const std::chrono::duration<double, std::milli> took = Clock::now() - clicked;
                std::printf("Ferric: click to box %.0f ms\n", took.count());
                std::this_thread::sleep_for(300ms);
                screenshot(screenshots, L"box-" + std::to_wstring(dpi) + L"dpi");
            }
        }
        expectSequence(program.form, wideTexts(ion(i).texts), ion(i).caption);
    }
}

void checkBlockedWhileBoxOpen(Program& program)
{
    // Index 26 is Ferric, index 0 the other button tried.
    HWND ferric = program.buttons[26];
    HWND potassium = program.buttons[0];
    if (!ferric || !potassium)
        return;
    // A real click, through the window system.
    bringForward(program.form);
    // clickAt goes through the window system, so the modal box can block it as it would a user's
    // mouse.
    clickAt(centreOf(ferric));
    HWND box = waitForBox(program.form);
    check(box != nullptr, "a click on Ferric opens a box");
    if (!box)
        return;
    wchar_t before[256] = {};
    GetDlgItemTextW(box, 0xFFFF, before, 256);
    // Neither a click on another button nor a press sent to it does anything.
    clickAt(centreOf(potassium));
    // Both a real click and a posted press are tried; the same box with the same text afterwards
    // shows neither opened anything.
    PostMessageW(potassium, BM_CLICK, 0, 0);
    std::this_thread::sleep_for(300ms);
    wchar_t after[256] = {};
    GetDlgItemTextW(box, 0xFFFF, after, 256);
    check(openBoxes(program.form).size() == 1 && std::wstring(before) == after,
          "while a box is open, another button does nothing");
    // The box opened by the real click is still open; the sequence starts with it.
    expectSequence(program.form, wideTexts(commands.button("Ferric").texts), "Ferric, clicked");
}

// Chooses a menu command from the keyboard: F10, then `keys`, then Return.
void chooseByKeys(Program& program, const std::vector<WORD>& keys)
{
    bringForward(program.form);
    sendKey(VK_F10);
    for (WORD key : keys)
        sendKey(key);
    sendKey(VK_RETURN);
}

// The menu commands, chosen by keys: F10 enters the bar at Help.
void checkMenus(Program& program)
{
    // Menu items are found in commands.tsv by name.
    const auto texts = [](const char* item) { return wideTexts(commands.item(item).texts); };
    chooseByKeys(program, {VK_DOWN});
    expectSequence(program.form, texts("topics"), "Help > Help about Topics");
    chooseByKeys(program, {VK_DOWN, VK_DOWN});
    expectSequence(program.form, texts("about"), "Help > About this Program");
    std::size_t below = 0;
    for (const expected::MenuItem& metal : commands.menu) {
        if (metal.parent != "variable")
            continue;
        // Right from Help to the next menu, Down into it, Right into its submenu; the n-th metal
        // under "variable" takes n - 1 more Downs.
        std::vector<WORD> keys{VK_RIGHT, VK_DOWN, VK_RIGHT};
        keys.insert(keys.end(), below++, VK_DOWN);
        chooseByKeys(program, keys);
        expectSequence(program.form, wideTexts(metal.texts), "Note > " + metal.caption);
    }
    // Nine items with the parent "variable" in commands.tsv.
    check(below == 9, "nine metals under Note");
    chooseByKeys(program, {VK_RIGHT, VK_RIGHT});
    expectSequence(program.form, texts("credits"), "Credits");
    chooseByKeys(program, {VK_RIGHT, VK_RIGHT, VK_RIGHT});
    expectSequence(program.form, texts("more"), "More");
}

void checkResizeMovesNothing(Program& program, const std::wstring& screenshots, UINT dpi)
{
    // The picture box's place and each button's, an empty rectangle for a missing one, in a fixed
    // order so the lists compare element by element.
    std::vector<RECT> before;
    before.push_back(placeIn(program.picture, program.form));
    for (HWND button : program.buttons)
        before.push_back(button ? placeIn(button, program.picture) : RECT{});
    const auto unchanged = [&] {
        std::vector<RECT> now;
        now.push_back(placeIn(program.picture, program.form));
        for (HWND button : program.buttons)
            now.push_back(button ? placeIn(button, program.picture) : RECT{});
        return std::equal(now.begin(), now.end(), before.begin(), before.end(),
                          [](const RECT& a, const RECT& b) { return EqualRect(&a, &b) != 0; });
    };
    PostMessageW(program.form, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    check(waitFor([&] { return IsZoomed(program.form) != 0; }), "the window maximizes");
    // The pause gives the program time to handle the new size before the places are read again.
    std::this_thread::sleep_for(300ms);
    check(unchanged(), "maximizing moves no control");
    screenshot(screenshots, L"maximized-" + std::to_wstring(dpi) + L"dpi");
    PostMessageW(program.form, WM_SYSCOMMAND, SC_RESTORE, 0);
    check(waitFor([&] { return !IsZoomed(program.form); }), "the window is restored");
    // SWP_NOMOVE keeps the position; 320 × 240 is the whole window, frame included, well below its
    // starting size.
    SetWindowPos(program.form, nullptr, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER);
    std::this_thread::sleep_for(200ms);
    check(unchanged(), "shrinking the window moves no control");
}

// Whether this Windows honours accessibility annotations: a window of the
// test's own, annotated as a panel, read back as a screen reader reads it.
// (Wine 8 has the annotation service, but its screen-reader side ignores
// what is set there.)
bool annotationsHonoured()
{
    // A popup never shown: it exists only to carry the annotation.
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    IAccPropServices* services = nullptr;
    bool honoured = false;
    // COM must already be initialized on this thread, which main does before any check.
    if (probe && SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                            reinterpret_cast<void**>(&services)))) {
        VARIANT role;
        VariantInit(&role);
        role.vt = VT_I4;
        role.lVal = ROLE_SYSTEM_PANE;
        services->SetHwndProp(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_ROLE, role);
        IAccessible* object = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(probe, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&object)))) {
            VARIANT self, read;
            VariantInit(&self);
            VariantInit(&read);
            self.vt = VT_I4;
            self.lVal = CHILDID_SELF;
            // Honoured only if the role comes back as a pane, not the static control's own role.
            honoured = SUCCEEDED(object->get_accRole(self, &read)) && read.vt == VT_I4 && read.lVal == ROLE_SYSTEM_PANE;
            object->Release();
        }
        MSAAPROPID props[] = {PROPID_ACC_ROLE};
        // The annotation is cleared and the probe destroyed, whatever the result.
        services->ClearHwndProps(probe, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, props, 1);
        services->Release();
    }
    if (probe)
        DestroyWindow(probe);
    return honoured;
}

IAccessible* accessibleOf(HWND hwnd)
{
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))))
        return nullptr;
    // The caller owns the reference and must Release it.
    return object;
}

// A text a screen reader reads of an object itself (not of a child).
std::wstring readText(IAccessible* object, HRESULT (STDMETHODCALLTYPE IAccessible::*read)(VARIANT, BSTR*))
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    (object->*read)(self, &text);
    std::wstring result = text ? text : L"";
    SysFreeString(text);
    return result;
}

void checkAccessibility(Program& program)
{
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    // Probed once; where this Windows ignores annotations, the role and the description are
    // counted as skipped, not as failed.
    const bool annotations = annotationsHonoured();

    IAccessible* picture = accessibleOf(program.picture);
    check(picture != nullptr, "the picture box answers screen readers");
    if (picture) {
        checkEqual(readText(picture, &IAccessible::get_accName), L"Chemicals",
                   "a screen reader's name for the picture box");
        if (annotations) {
            VARIANT role;
            VariantInit(&role);
            check(SUCCEEDED(picture->get_accRole(self, &role)) && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_PANE,
                  "a screen reader is told the picture box is a panel");
        } else {
            skip("a screen reader is told the picture box is a panel: this Windows ignores accessibility annotations");
        }
        picture->Release();
    }
    HWND ferric = program.buttons[26];
    IAccessible* button = ferric ? accessibleOf(ferric) : nullptr;
    check(button != nullptr, "Ferric answers screen readers");
    if (button) {
        checkEqual(readText(button, &IAccessible::get_accName), L"Ferric", "a screen reader's name for Ferric");
        if (annotations)
            checkEqual(readText(button, &IAccessible::get_accDescription),
                       L"Shows the symbol and valency of the Ferric ion", "a screen reader's description of Ferric");
        else
            skip("a screen reader's description of Ferric: this Windows ignores accessibility annotations");
        button->Release();
    }
}

std::vector<std::wstring> readLines(const std::wstring& path)
{
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::vector<std::wstring> lines;
    // Each line is read as UTF-8 and converted; a missing file gives no lines, so author and
    // e-mail are then empty.
    for (std::string line; std::getline(in, line);)
        lines.push_back(wide(line));
    return lines;
}

} // namespace

int main()
{
    int argc = 0;
    // Read from the wide command line, so paths outside the ANSI code page survive.
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 4) {
        std::fprintf(stderr, "usage: e2e_windows PROGRAM.exe DPI AUTHOR_FILE [SCREENSHOT_FOLDER | --start]\n");
        // Status 2 for wrong usage, apart from 1 for failed checks.
        return 2;
    }
    const std::wstring programPath = argv[1];
    const UINT dpi = static_cast<UINT>(std::stoi(argv[2]));
    const std::vector<std::wstring> configured = readLines(argv[3]);
    const std::wstring author = configured.size() > 0 ? configured[0] : L"";
    const std::wstring email = configured.size() > 1 ? configured[1] : L"";
    try {
        // The expected texts are read before the program starts, so a bad commands.tsv stops the
        // run with status 1.
        commands = expected::read(IONVALE_EXPECTED_COMMANDS, narrow(author), narrow(email));
    } catch (const std::exception& error) {
        std::printf("FAIL: %s\n", error.what());
        return 1;
    }
    // The fourth argument is either --start or the screenshot folder; without one, no screenshots
    // are taken.
    const bool startOnly = argc > 4 && std::wstring(argv[4]) == L"--start";
    const std::wstring screenshots = argc > 4 && !startOnly ? argv[4] : L"";
    // COM for the accessibility checks; per-monitor awareness so this test reads and sends
    // coordinates in the same physical pixels the program lays itself out in.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);

    if (!startOnly)
        checkExecutable(programPath, author);

    Program program;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into its command-line buffer, so it gets a modifiable string.
    std::wstring commandLine = L"\"" + programPath + L"\"";
    const auto launched = Clock::now();
    if (!CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &program.process)) {
        std::printf("FAIL: the program does not start (error %lu)\n", GetLastError());
        return 1;
    }
    // The lambda stores the handle as it finds it; up to 30 s, since a first start under Wine can
    // be slow.
    const bool up = waitFor([&] { return (program.form = findForm(program.process.dwProcessId)) != nullptr; }, 30s);
    check(up, "the window \"Ionvale,1st Edition\" comes up");
    if (!up) {
        TerminateProcess(program.process.hProcess, 1);
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    const std::chrono::duration<double, std::milli> toWindow = Clock::now() - launched;
    std::printf("window up %.0f ms after launch, at %u dots an inch\n", toWindow.count(), dpi);
    // Waits up to 10 s for the program to settle into its message loop before anything is looked
    // at.
    WaitForInputIdle(program.process.hProcess, 10000);
    check(openBoxes(program.form).empty(), "no box at start");
    std::this_thread::sleep_for(300ms);
    screenshot(screenshots, L"start-" + std::to_wstring(dpi) + L"dpi");

    checkLayout(program, dpi);
    // Captions are checked before the tab-order check moves the focus onto a button, whose focus
    // mark would count as ink.
    if (program.buttons.size() == 32)
        checkCaptionsFit(program, dpi);
    // Only at 96 dots an inch: the strip's coordinates and the bitmap are unscaled.
    if (dpi == 96 && program.picture)
        checkPictureDrawn(program);
    if (startOnly && program.buttons.size() == 32 && program.buttons[26]) {
        PostMessageW(program.buttons[26], BM_CLICK, 0, 0);
        expectSequence(program.form, wideTexts(commands.button("Ferric").texts), "Ferric");
    } else if (program.picture) {
        // The full run, in an order that matters: checkTabOrder needs the focus where the program
        // put it at start, so nothing before it may click or press a button.
        checkAccessibility(program);
        checkTabOrder(program);
        checkEveryButton(program, screenshots, dpi);
        checkBlockedWhileBoxOpen(program);
        checkMenus(program);
        checkResizeMovesNothing(program, screenshots, dpi);
    }

    // Closed as a user closes it; the exit status starts at 1, so a failed GetExitCodeProcess
    // counts as a failure.
    PostMessageW(program.form, WM_CLOSE, 0, 0);
    const bool ended = WaitForSingleObject(program.process.hProcess, 10000) == WAIT_OBJECT_0;
    DWORD status = 1;
    GetExitCodeProcess(program.process.hProcess, &status);
    check(ended && status == 0, "closing the window ends the program with status 0");
    // A program still running after 10 s is ended so the run does not hang.
    if (!ended)
        TerminateProcess(program.process.hProcess, 1);
    CloseHandle(program.process.hThread);
    CloseHandle(program.process.hProcess);

    // 0 only where no check failed.
    return finish();
}
