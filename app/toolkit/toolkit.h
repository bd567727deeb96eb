#pragma once

// The one layer that talks to the GUI toolkit. Everything above it speaks
// twips, captions and message sequences; pixels exist only in here. Each
// platform has its own implementation in a folder of its own (qt/ on
// Linux, win32/ on Windows), with the same file for the same
// responsibility (README.md); this header names none of their types.

#include "twips.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ionvale::toolkit {

using Command = std::function<void()>;

// A control of the window (the picture box or a button), as the window
// hands it out.
enum class Control : int {};
// A submenu, likewise; Menu::bar stands for the menu bar itself.
enum class Menu : int { bar = -1 };

// The pictures compiled into the program. Each implementation keeps them in
// its own kind of resource, in the sizes its window system asks for.
enum class Picture {
    programIcon,  // the window's and the program's icon
    background,   // the bitmap behind the ion buttons
};

struct TwipRect {
    Twips left;
    Twips top;
    Twips width;
    Twips height;
};

// Starts the toolkit for this one GUI thread, and runs its event loop.
// The toolkit sees no command-line arguments. Where it cannot start (no
// graphical display can be reached, say) it says why, in one line, and ends
// the process with status 1. `applicationId` is the name by which the
// desktop knows the program: its launcher entry, and so its icon.
class Session {
public:
    Session(std::string_view applicationName, std::string_view version, std::string_view applicationId);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Runs until the main window has been closed; returns the exit status.
    int run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A top-level window with a sizable frame, a menu bar and a client area whose
// background is the palette's button colour (the system's 3D face colour).
// Its controls are placed at absolute positions and never move with the
// window. Every message box it shows is titled `messageTitle`.
class Window {
public:
    Window(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // A picture box at `outer` in the client area, with a single sunken
    // border, drawing `bitmap` unscaled at the top-left of its client area.
    // It can hold the focus and does nothing with keys. Screen readers know
    // it by `accessibleName`.
    Control addPictureBox(std::string_view name, std::string_view accessibleName, TwipRect outer, Picture bitmap);

    // A push button in the client area of `parent`; a click, or Space while
    // it has the focus, runs `onActivate`. Screen readers read its caption
    // and `description`. All buttons share one font, in which every caption
    // fits on one line inside its button, however large the desktop's font.
    Control addButton(Control parent, std::string_view name, std::string_view caption,
                      std::string_view description, TwipRect where, Command onActivate);

    // Tab runs through `order` and wraps around; Shift+Tab runs backwards.
    // The first control has the focus at start.
    void setTabOrder(const std::vector<Control>& order);

    // A submenu under `parent` (Menu::bar: on the menu bar).
    Menu addMenu(Menu parent, std::string_view name, std::string_view caption);
    // An item under `parent` (Menu::bar: on the menu bar) that runs `onChoose`.
    void addMenuCommand(Menu parent, std::string_view name, std::string_view caption, Command onChoose);

    // Shows the window, its client area (below the menu bar) at this size,
    // in the window system's default place.
    void show(Twips clientWidth, Twips clientHeight);

    // Shows `text` exactly as given in an application-modal message box owned
    // by this window: the title, no icon, one OK button; wide enough for a
    // window manager to show the title whole. Returns once the box has been
    // dismissed, whichever way.
    void showMessage(std::string_view text);

    // The implementation's own state, opaque here; public so that the
    // implementation's own files may name it.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace ionvale::toolkit
