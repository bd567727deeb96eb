#include "window_impl.h"

namespace ionvale::toolkit {

// The menu bar: Windows' own, with its own keyboard (F10 or Alt, then the
// arrows). A menu command is a numbered item; choosing it sends the window
// its number.

Menu Window::addMenu(Menu parent, std::string_view, std::string_view caption)
{
    HMENU menu = CreatePopupMenu();
    AppendMenuW(impl_->menu(parent), MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), wide(caption).c_str());
    impl_->menus.push_back(menu);
    return Menu(impl_->menus.size() - 1);
}

void Window::addMenuCommand(Menu parent, std::string_view, std::string_view caption, Command onChoose)
{
    const auto id = static_cast<UINT_PTR>(firstMenuCommandId + static_cast<int>(impl_->menuCommands.size()));
    AppendMenuW(impl_->menu(parent), MF_STRING, id, wide(caption).c_str());
    impl_->menuCommands.push_back(std::move(onChoose));
}

void Window::Impl::chooseMenuCommand(int id)
{
    const int index = id - firstMenuCommandId;
    if (index >= 0 && index < static_cast<int>(menuCommands.size()))
        menuCommands[static_cast<std::size_t>(index)]();
}

} // namespace ionvale::toolkit
