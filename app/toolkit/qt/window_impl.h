#pragma once

// What a window holds on Qt, shared by the files that build it
// (window.cpp, menu_bar.cpp), fit its captions (captions.cpp) and show its
// message boxes (message_box.cpp).

#include "internal.h"

#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <memory>
#include <vector>

namespace ionvale::toolkit {

struct Window::Impl {
    Impl(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle);

    QWidget* control(Control handle) const { return controls[static_cast<std::size_t>(handle)]; }
    QMenu* menu(Menu handle) const { return handle == Menu::bar ? nullptr : menus[static_cast<std::size_t>(handle)]; }

    // Gives the buttons one font: the desktop's, or the largest smaller
    // size of its family at which every caption fits its button.
    void fitCaptions();
    // Builds the next message box, unless one is waiting; soon after the
    // window is shown, and again while each box is read.
    void prepareNextBox();
    void prepareFirstBox();

    std::unique_ptr<QMainWindow> window;
    QWidget* client;
    std::vector<QWidget*> controls;
    std::vector<QMenu*> menus;
    std::vector<QPushButton*> buttons;
    QString messageTitle;
    // The next message box, built in advance; a child of the window, which
    // deletes it with itself.
    QMessageBox* nextBox = nullptr;
};

} // namespace ionvale::toolkit
