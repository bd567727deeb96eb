#pragma once

#include "message_sequence.h"

#include <string_view>
#include <vector>

namespace ionvale {

// Where an information item stands: in the Help menu, or on the menu bar
// itself after Note.
enum class InfoPlace { helpMenu, menuBar };

// A menu command that is not about a metal: the two help items, Credits and
// More. The item is the menu item's name.
struct InfoText {
    std::string_view item;
    std::string_view caption;  // as written, leading space included
    InfoPlace place;
    MessageSequence texts;
};

// topics, about, credits, more, in menu order.
const std::vector<InfoText>& infoTexts();

} // namespace ionvale
