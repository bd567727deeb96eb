#pragma once

// What a window holds on Windows, shared by the files that build it
// (window.cpp), draw its picture box (picture_box.cpp), fit its captions
// (captions.cpp), build its menu bar (menu_bar.cpp), follow the screen's
// density (pixel_ratio.cpp), describe it to screen readers
// (accessibility.cpp) and show its message boxes (message_box.cpp).

#include "internal.h"

#include <oleacc.h>

#include <memory>
#include <vector>

namespace ionvale::toolkit {

// The background bitmap of a picture box, drawn for the window's dots an
// inch: the rendering that the shared rule chooses for the ratio, scaled
// smoothly where it must be.
class BoxPicture {
public:
    BoxPicture() = default;
    ~BoxPicture();
    BoxPicture(const BoxPicture&) = delete;
    BoxPicture& operator=(const BoxPicture&) = delete;

    void load(Picture picture);
    // Drawn with its top-left corner at `at`.
    void draw(HDC dc, POINT at, UINT dpi);

private:
    HBITMAP plain_ = nullptr;
    HBITMAP sharp_ = nullptr;
    HBITMAP drawn_ = nullptr;  // at drawnDpi_, where neither of the two fits
    UINT drawnDpi_ = 0;
};

// Tells screen readers (through Windows' accessibility annotations) what a
// control's window alone does not say.
class Annotations {
public:
    Annotations();
    ~Annotations();
    Annotations(const Annotations&) = delete;
    Annotations& operator=(const Annotations&) = delete;

    // The picture box: a panel with a name.
    void describePanel(HWND panel, const std::wstring& name);
    // A button's description, beside the name its caption gives.
    void describeButton(HWND button, const std::wstring& description);

private:
    IAccPropServices* services_ = nullptr;
    std::vector<HWND> annotated_;
};

struct Window::Impl {
    struct Part {
        HWND hwnd;
        HWND parent;
        TwipRect place;
        std::wstring caption;  // buttons only
        Command onActivate;    // buttons only
        std::unique_ptr<BoxPicture> picture;  // picture boxes only
    };

    Impl(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle);
    ~Impl();

    static LRESULT CALLBACK formProcedure(HWND form, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pictureBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleFormMessage(UINT message, WPARAM wParam, LPARAM lParam);

    Part& part(Control handle) { return controls[static_cast<std::size_t>(handle)]; }
    Part* partOf(HWND hwnd);
    HMENU menu(Menu handle) const { return handle == Menu::bar ? bar : menus[static_cast<std::size_t>(handle)]; }

    // Places every control, fits the captions and sets the icons, at `dpi`.
    void layOut(UINT dpi);
    // The screen's density changed, or the window moved to another screen:
    // everything is laid out anew, at the place Windows suggests.
    void followDpi(UINT newDpi, const RECT& suggested);
    void setClientSize();
    // Gives the buttons one font: the desktop's message font, or the
    // largest smaller size at which every caption fits its button.
    void fitCaptions();
    // Runs the menu command with this id, where there is one.
    void chooseMenuCommand(int id);
    // Tab and Shift+Tab through the tab order.
    bool stepFocus(int step);

    HWND form = nullptr;
    UINT dpi = 96;
    Twips clientWidth = 0;
    Twips clientHeight = 0;
    bool shown = false;
    std::vector<Part> controls;
    std::vector<HWND> tabOrder;
    HWND lastFocus = nullptr;
    HMENU bar = nullptr;
    std::vector<HMENU> menus;
    std::vector<Command> menuCommands;
    std::wstring messageTitle;
    int icon;  // its resource
    HFONT font = nullptr;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    std::unique_ptr<Annotations> annotations;
};

// The ids of the window's children and menu commands.
inline constexpr int firstControlId = 1;
inline constexpr int firstMenuCommandId = 1000;

} // namespace ionvale::toolkit
