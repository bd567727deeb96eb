#include "window_impl.h"

// The picture box is a sunken box in the page (dom.js, addPictureBox) whose
// picture is drawn unscaled at its top left: an image offering both
// renderings, of which the browser picks the one the screen's pixel ratio
// asks for.
