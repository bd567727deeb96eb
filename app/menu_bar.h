#pragma once

#include "message_presenter.h"
#include "toolkit.h"

namespace ionvale {

// The main window's menu bar: Help, Note, Credits, More. Each leaf is built
// from the row of the content's tables that holds its caption and its
// texts, so that no leaf exists without its command: choosing it hands its
// texts to the presenter.
class MenuBar {
public:
    MenuBar(toolkit::Window& window, MessagePresenter& presenter);
    MenuBar(const MenuBar&) = delete;
    MenuBar& operator=(const MenuBar&) = delete;

private:
    void addCommand(toolkit::Menu parent, std::string_view name, std::string_view caption, MessageSequence texts);

    toolkit::Window& window_;
    MessagePresenter& presenter_;
};

} // namespace ionvale
