#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

// A modal dialog: the rest of the page is inert while it is open. Returns,
// the program's stack suspended meanwhile, once the dialog has closed.
EM_ASYNC_JS(void, showDialog, (const char* title, const char* text), {
    await Ionvale.showMessage(UTF8ToString(title), UTF8ToString(text));
});

} // namespace

void Window::showMessage(std::string_view text)
{
    showDialog(impl_->messageTitle.c_str(), std::string(text).c_str());
}

} // namespace ionvale::toolkit
