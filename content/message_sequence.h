#pragma once

#include <string>
#include <vector>

namespace ionvale {

// The texts one command shows, in order, one modal message box per text.
// Every text is shown exactly as written: no space is trimmed or added.
using MessageSequence = std::vector<std::string>;

} // namespace ionvale
