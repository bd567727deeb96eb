#include "window_impl.h"

#include <string>

namespace ionvale::toolkit {
namespace {

EM_JS(void, labelControl, (int control, const char* role, const char* name), {
    Ionvale.describe(control, UTF8ToString(role), UTF8ToString(name));
});

EM_JS(void, setDescription, (int control, const char* description), {
    Ionvale.setDescription(control, UTF8ToString(description));
});

} // namespace

// What screen readers are told beyond what the elements say by themselves.
// The window is an application, not a document, so that a screen reader
// hands the program its keys; the picture is a group named as given, that
// holds the buttons; a button is read by its caption and its description.

void describePictureBox(int control, std::string_view name)
{
    labelControl(control, "group", std::string(name).c_str());
}

void describeButton(int control, std::string_view description)
{
    setDescription(control, std::string(description).c_str());
}

} // namespace ionvale::toolkit
