#pragma once

namespace ionvale {

// The unit of every position and size in the window: 1/1440 inch,
// 15 twips to a pixel at 96 dots per inch.
using Twips = int;

} // namespace ionvale
