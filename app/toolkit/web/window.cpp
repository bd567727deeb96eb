/*
 * Builds the window in the page. Each member passes its arguments to the page script through
 * EM_JS, with twips turned into CSS pixels and UTF-8 strings read on the script's side. Button
 * commands go through addCommand, so the page only ever hands back a number for the session's loop
 * to run. show has to come last: it sizes the client area before fitToScreen compares that size
 * with the screen's, and only then reveals the window.
 */
#include "pixels.h"
#include "window_impl.h"

#include <vector>

namespace ionvale::toolkit {
namespace {

EM_JS(void, makeWindow, (const char* name, const char* caption, const char* icon, const char* largeIcon), {
    Ionvale.makeWindow(UTF8ToString(name), UTF8ToString(caption), UTF8ToString(icon), UTF8ToString(largeIcon));
});

EM_JS(int, makeButton,
      (int parent, const char* name, const char* caption, int left, int top, int width, int height, int command), {
    return Ionvale.addButton(parent, UTF8ToString(name), UTF8ToString(caption), left, top, width, height, command);
});

// `order` is a byte address in the heap, and ints are four bytes, so shifting it right by 2 gives
// the HEAP32 index. For example, address 1024 with 3 controls reads HEAP32[256] up to HEAP32[258].
EM_JS(void, orderTabs, (const int* order, int count), {
    Ionvale.setTabOrder(Array.from(HEAP32.subarray(order >> 2, (order >> 2) + count)));
});

EM_JS(void, sizeWindow, (int width, int height), { Ionvale.setClientSize(width, height); });

EM_JS(void, showWindow, (), { Ionvale.show(); });

} // namespace

Window::Window(std::string_view name, std::string_view caption, Picture icon, std::string_view messageTitle)
    : impl_(std::make_unique<Impl>())
{
    // Kept for showMessage, which titles every dialog with it.
    impl_->messageTitle = messageTitle;
    makeWindow(std::string(name).c_str(), std::string(caption).c_str(), pictureFile(icon, false),
               pictureFile(icon, true));
}

Window::~Window() = default;

// The page's layout is in CSS pixels, 15 twips to the pixel.
Control Window::addButton(Control parent, std::string_view name, std::string_view caption,
                          std::string_view description, TwipRect where, Command onActivate)
{
    // The page numbers the new button, and that number is used at once to attach its description.
    const int control = makeButton(static_cast<int>(parent), std::string(name).c_str(), std::string(caption).c_str(),
                                   pixels(where.left), pixels(where.top), pixels(where.width), pixels(where.height),
                                   addCommand(std::move(onActivate)));
    describeButton(control, description);
    return Control(control);
}

void Window::setTabOrder(const std::vector<Control>& order)
{
    // Control is an int-based enum, so the numbers are copied into one contiguous int array that
    // the script reads from the heap while the synchronous call runs.
    std::vector<int> numbers;
    for (Control control : order)
        numbers.push_back(static_cast<int>(control));
    orderTabs(numbers.data(), static_cast<int>(numbers.size()));
}

void Window::show(Twips clientWidth, Twips clientHeight)
{
    sizeWindow(pixels(clientWidth), pixels(clientHeight));
    impl_->fitCaptions();
    fitToScreen();
    showWindow();
}

} // namespace ionvale::toolkit
