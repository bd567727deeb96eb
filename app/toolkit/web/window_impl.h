#pragma once

// What a window holds in the browser: little, as the page holds the rest.
// Controls and menus are numbered as the page numbers them.

#include "internal.h"

#include <string>

namespace ionvale::toolkit {

struct Window::Impl {
    std::string messageTitle;
    // Gives the buttons one font: the page's, or the largest smaller size
    // at which every caption fits its button.
    void fitCaptions();
};

} // namespace ionvale::toolkit
