#include "pixels.h"
#include "window_impl.h"

namespace ionvale::toolkit {
namespace {

EM_JS(int, makePictureBox,
      (const char* name, int left, int top, int width, int height, const char* plain, const char* sharp), {
    return Ionvale.addPictureBox(UTF8ToString(name), left, top, width, height, UTF8ToString(plain),
                                 sharp ? UTF8ToString(sharp) : "");
});

} // namespace

// The picture box is a sunken box in the page (dom.js, addPictureBox) whose
// picture is drawn unscaled at its top left: an image offering both
// renderings, of which the browser picks the one the screen's pixel ratio
// asks for. Its place is in CSS pixels, 15 twips to the pixel.
Control Window::addPictureBox(std::string_view name, std::string_view accessibleName, TwipRect outer, Picture bitmap)
{
    const int control = makePictureBox(std::string(name).c_str(), pixels(outer.left), pixels(outer.top),
                                       pixels(outer.width), pixels(outer.height), pictureFile(bitmap, false),
                                       pictureFile(bitmap, true));
    describePictureBox(control, accessibleName);
    return Control(control);
}

} // namespace ionvale::toolkit
