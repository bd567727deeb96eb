#include "window_impl.h"

namespace ionvale::toolkit {

void Window::showMessage(std::string_view text)
{
    // Windows' own message box: owned by the window, which it disables
    // while it is open; one OK button, which Return, Space on it, Escape and
    // the close box all answer; no icon.
    MessageBoxW(impl_->form, wide(text).c_str(), impl_->messageTitle.c_str(), MB_OK | MB_APPLMODAL);
}

} // namespace ionvale::toolkit
