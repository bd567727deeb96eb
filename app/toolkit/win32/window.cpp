/*
 * Builds and runs a program window on Win32: it registers the form and picture-box classes,
 * creates the form with its Impl, adds the child controls and routes the form's messages. The Impl
 * pointer is passed as the creation parameter and stored in GWLP_USERDATA on WM_NCCREATE. From
 * there formProcedure and takeNavigationKey read it back to reach handleFormMessage and stepFocus.
 * Each control is appended to controls, and its Control handle is its index there, while its child
 * id is firstControlId plus that same index. Session's constructor runs registerWindowClasses
 * before any Window is made, and setTabOrder and show come after the controls are added.
 */
#include "window_impl.h"

#include <windowsx.h>

#include <string_view>

namespace ionvale::toolkit {
namespace {

// Both the form's creation and setClientSize's frame arithmetic use this style, so the frame
// computed for a client size matches the real one.
constexpr DWORD formStyle = WS_OVERLAPPEDWINDOW;

HINSTANCE instance()
{
    return GetModuleHandleW(nullptr);
}

} // namespace

void registerWindowClasses()
{
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = Window::Impl::formProcedure;
    form.hInstance = instance();
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The system's 3D face colour, followed as it changes.
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = formClass;
    // The program's icon, until the window sets its own for its density.
    form.hIcon = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(iconResource(Picture::programIcon)), IMAGE_ICON, 0, 0,
                                               LR_DEFAULTSIZE | LR_SHARED));
    // The small icon is loaded at the system's small-icon size rather than scaled down from the
    // default one; LR_SHARED icons belong to the system and are never destroyed here.
    form.hIconSm = static_cast<HICON>(LoadImageW(instance(), MAKEINTRESOURCEW(iconResource(Picture::programIcon)), IMAGE_ICON,
                                                 GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                                 LR_SHARED));
    // The picture box takes the form's cursor, background brush and instance; only its icons,
    // procedure, style and name differ.
    WNDCLASSEXW box = form;
    box.hIcon = box.hIconSm = nullptr;
    box.lpfnWndProc = Window::Impl::pictureBoxProcedure;
    // The whole box is repainted when its width or height changes, not only the strip that was
    // uncovered.
    box.style = CS_HREDRAW | CS_VREDRAW;
    box.lpszClassName = pictureBoxClass;
    if (!RegisterClassExW(&form) || !RegisterClassExW(&box))
        failAtStart(L"the window classes could not be registered (error " + std::to_wstring(GetLastError()) + L")");
}

// Tab and Shift+Tab within a form run through its tab order. (Windows' own
// dialog navigation cannot: a control that holds others is walked into,
// never stopped at, and the picture box is the first stop.)
bool takeNavigationKey(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB || !message.hwnd)
        return false;
    // A negative GetKeyState means the key is down: Ctrl+Tab and Alt+Tab are left to the window
    // and the system.
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    const HWND root = GetAncestor(message.hwnd, GA_ROOT);
    wchar_t kind[32] = {};
    // Only windows under one of this toolkit's forms are stepped; other top-level windows, such as
    // dialogs, keep their own Tab handling.
    if (!root || !GetClassNameW(root, kind, 32) || std::wstring_view(kind) != formClass)
        return false;
    auto* impl = reinterpret_cast<Window::Impl*>(GetWindowLongPtrW(root, GWLP_USERDATA));
    // With no Impl, or an empty tab order, false is returned and the Tab is translated and
    // dispatched as usual.
    return impl && impl->stepFocus(GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
}

// The window's name, and its controls' and menus' names, are for toolkits
// that name their objects; Win32 has no use for them.
Window::Impl::Impl(std::string_view, std::string_view caption, Picture icon, std::string_view messageTitle)
    : messageTitle(wide(messageTitle)), icon(iconResource(icon)), annotations(std::make_unique<Annotations>())
{
    bar = CreateMenu();
    // Because `this` is the creation parameter, messages sent while CreateWindowExW runs already
    // reach this Impl; the size stays a default until show sets the client size.
    form = CreateWindowExW(0, formClass, wide(caption).c_str(), formStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, bar, instance(), this);
    if (!form)
        failAtStart(L"the window could not be made (error " + std::to_wstring(GetLastError()) + L")");
    // The density of the screen the form was made on, which the controls' pixel sizes use until
    // WM_DPICHANGED.
    dpi = GetDpiForWindow(form);
}

Window::Impl::~Impl()
{
    annotations.reset();
    // The form may already be gone, closed by the user, in which case it is not destroyed twice.
    if (IsWindow(form))
        DestroyWindow(form);
    if (font)
        DeleteObject(font);
    // These icons belong to the Impl, unlike the shared class icons.
    for (HICON icon : {bigIcon, smallIcon})
        if (icon)
            DestroyIcon(icon);
}

Window::Impl::Part* Window::Impl::partOf(HWND hwnd)
{
    // The search is linear; nullptr is returned for any window that is not a control, the form
    // itself included.
    for (Part& part : controls)
        if (part.hwnd == hwnd)
            return &part;
    return nullptr;
}

void Window::Impl::setClientSize()
{
    const int width = pixels(clientWidth, dpi);
    const int height = pixels(clientHeight, dpi);
    RECT frame{0, 0, width, height};
    // TRUE adds a one-line menu bar to the frame.
    AdjustWindowRectExForDpi(&frame, formStyle, TRUE, 0, dpi);
    SetWindowPos(form, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes room from the client
    // area: the window grows by what is missing.
    RECT client;
    GetClientRect(form, &client);
    // GetClientRect's left and top are 0, so right and bottom are the client's size. If a wrapped
    // menu bar leaves the client 20 pixels short, the window grows by 20.
    if (client.bottom != height || client.right != width) {
        RECT outer;
        GetWindowRect(form, &outer);
        SetWindowPos(form, nullptr, 0, 0, outer.right - outer.left + width - client.right,
                     outer.bottom - outer.top + height - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool Window::Impl::stepFocus(int step)
{
    if (tabOrder.empty())
        return false;
    const HWND focus = GetFocus();
    std::size_t at = 0;
    while (at < tabOrder.size() && tabOrder[at] != focus)
        ++at;
    const auto count = static_cast<int>(tabOrder.size());
    // Focus outside the order goes to the first entry in either direction. Otherwise it wraps:
    // with 4 entries, at 0 with step -1, (-1 % 4 + 4) % 4 = 3, the last; at 3 with step +1, 4 % 4
    // = 0. The outer modulo is needed because % of a negative int is negative.
    const int next = at == tabOrder.size() ? 0 : ((static_cast<int>(at) + step) % count + count) % count;
    SetFocus(tabOrder[static_cast<std::size_t>(next)]);
    // The keyboard is in use: focus marks are shown from now on.
    SendMessageW(form, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // True makes the message loop drop the Tab, so the focused control never sees it.
    return true;
}

LRESULT CALLBACK Window::Impl::formProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* impl = static_cast<Impl*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // The form is set here because CreateWindowExW has not returned yet when handlers run
        // during creation.
        impl->form = form;
        SetWindowLongPtrW(form, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(impl));
    }
    if (auto* impl = reinterpret_cast<Impl*>(GetWindowLongPtrW(form, GWLP_USERDATA)))
        return impl->handleFormMessage(message, wParam, lParam);
    // Messages before WM_NCCREATE find no pointer and get the default handling.
    return DefWindowProcW(form, message, wParam, lParam);
}

LRESULT Window::Impl::handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        // A menu item chosen.
        if (HIWORD(wParam) == 0 && lParam == 0) {
            chooseMenuCommand(LOWORD(wParam));
            return 0;
        }
        break;
    case WM_ACTIVATE:
        // The focus is where it was when the window was last left.
        if (LOWORD(wParam) == WA_INACTIVE) {
            const HWND focus = GetFocus();
            if (focus && IsChild(form, focus))
                lastFocus = focus;
        } else if (lastFocus && IsWindow(lastFocus) && !IsMinimized(form)) {
            SetFocus(lastFocus);
            // Returning 0 keeps the default handling from moving the focus to the form itself.
            return 0;
        }
        break;
    case WM_DPICHANGED:
        // The high word is the new vertical DPI, and lParam points to the window rectangle Windows
        // suggests.
        followDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETNONCLIENTMETRICS || wParam == SPI_SETICONTITLELOGFONT)
            fitCaptions();
        break;
    case WM_SYSCOLORCHANGE:
    case WM_THEMECHANGED:
        // Each control is told of the new colours or theme, then the form and all its children are
        // repainted.
        for (const Part& part : controls)
            SendMessageW(part.hwnd, message, wParam, lParam);
        RedrawWindow(form, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        break;
    case WM_DESTROY:
        // Ends Session::run's message loop with exit code 0.
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(form, message, wParam, lParam);
}

Window::Window(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle)
    : impl_(std::make_unique<Impl>(name, caption, icon, messageTitle))
{
}

Window::~Window() = default;

Control Window::addPictureBox(std::string_view, std::string_view accessibleName, TwipRect outer, Picture bitmap)
{
    // The id is the index the control is about to take, offset by firstControlId, and the same
    // numbering is used for buttons.
    const int id = firstControlId + static_cast<int>(impl_->controls.size());
    const UINT dpi = impl_->dpi;
    auto picture = std::make_unique<BoxPicture>();
    picture->load(bitmap);
    // WS_CLIPCHILDREN keeps the box's painting off the buttons inside it, and the accessible name
    // also becomes the window's text; the place is converted from twips at the form's current DPI.
    HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, pictureBoxClass, wide(accessibleName).c_str(),
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_TABSTOP, pixels(outer.left, dpi),
                               pixels(outer.top, dpi), pixels(outer.width, dpi), pixels(outer.height, dpi),
                               impl_->form, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(),
                               impl_.get());
    if (!box)
        failAtStart(L"the picture box could not be made (error " + std::to_wstring(GetLastError()) + L")");
    impl_->annotations->describePanel(box, wide(accessibleName));
    impl_->controls.push_back({box, impl_->form, outer, {}, {}, std::move(picture)});
    return Control(impl_->controls.size() - 1);
}

Control Window::addButton(Control parent, std::string_view, std::string_view caption, std::string_view description,
                          TwipRect where, Command onActivate)
{
    const int id = firstControlId + static_cast<int>(impl_->controls.size());
    const UINT dpi = impl_->dpi;
    // `part` indexes without a check, so the parent's handle must come from an earlier add.
    const HWND inside = impl_->part(parent).hwnd;
    std::wstring text = wide(caption);
    HWND button = CreateWindowExW(0, L"BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                  pixels(where.left, dpi), pixels(where.top, dpi), pixels(where.width, dpi),
                                  pixels(where.height, dpi), inside,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance(), nullptr);
    if (!button)
        failAtStart(L"a button could not be made (error " + std::to_wstring(GetLastError()) + L")");
    impl_->annotations->describeButton(button, wide(description));
    impl_->controls.push_back({button, inside, where, std::move(text), std::move(onActivate), nullptr});
    return Control(impl_->controls.size() - 1);
}

void Window::setTabOrder(const std::vector<Control>& order)
{
    impl_->tabOrder.clear();
    // Tab then cycles over exactly these windows, in this order.
    for (Control control : order)
        impl_->tabOrder.push_back(impl_->part(control).hwnd);
    if (!impl_->tabOrder.empty()) {
        // The first entry becomes the focus, and the focus that activation restores; an empty
        // order leaves both as they were.
        impl_->lastFocus = impl_->tabOrder.front();
        SetFocus(impl_->lastFocus);
    }
}

void Window::show(Twips clientWidth, Twips clientHeight)
{
    impl_->clientWidth = clientWidth;
    impl_->clientHeight = clientHeight;
    // The DPI is read again from the form rather than taken from the stored value.
    impl_->layOut(GetDpiForWindow(impl_->form));
    // The bar is redrawn before setClientSize measures the client, so a wrapped bar's height
    // already counts.
    DrawMenuBar(impl_->form);
    impl_->setClientSize();
    ShowWindow(impl_->form, SW_SHOWNORMAL);
    UpdateWindow(impl_->form);
    // The focus is given again now that the form is shown and active.
    if (impl_->lastFocus)
        SetFocus(impl_->lastFocus);
}

} // namespace ionvale::toolkit
