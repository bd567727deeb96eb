#pragma once

// What the toolkit's files share among themselves in the browser; nothing
// outside the toolkit includes this. The page itself is built and driven
// by ionvale.js, which each file calls through EM_JS.

#include "toolkit.h"

#include <emscripten.h>

#include <string>
#include <string_view>

namespace ionvale::toolkit {

// The commands the page may ask for, by number. The page's event handlers
// never call the program: they queue a command's number, and the session's
// loop runs it (session.cpp).
int addCommand(Command command);

// What screen readers are told of a control (accessibility.cpp).
void describePictureBox(int control, std::string_view name);
void describeButton(int control, std::string_view description);

// Scales the window down to fit a smaller screen (pixel_ratio.cpp).
void fitToScreen();

// The file of a picture's rendering, plain or at twice its resolution
// (nullptr where it has none), as the page's folder holds it.
const char* pictureFile(Picture picture, bool sharp);

} // namespace ionvale::toolkit
