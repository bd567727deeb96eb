#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

EM_JS(int, makeMenu, (int parent, const char* name, const char* caption), {
    return Ionvale.addMenu(parent, UTF8ToString(name), UTF8ToString(caption));
});

EM_JS(void, makeMenuItem, (int parent, const char* name, const char* caption, int command), {
    Ionvale.addMenuItem(parent, UTF8ToString(name), UTF8ToString(caption), command);
});

} // namespace

// The menu bar, as the page draws it: a menubar of menu items, each opening
// a menu or running a command (the ARIA menubar pattern). Menu::bar is -1.

Menu Window::addMenu(Menu parent, std::string_view name, std::string_view caption)
{
    return Menu(makeMenu(static_cast<int>(parent), std::string(name).c_str(), std::string(caption).c_str()));
}

void Window::addMenuCommand(Menu parent, std::string_view name, std::string_view caption, Command onChoose)
{
    makeMenuItem(static_cast<int>(parent), std::string(name).c_str(), std::string(caption).c_str(),
                 addCommand(std::move(onChoose)));
}

} // namespace ionvale::toolkit
