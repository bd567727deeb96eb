#pragma once

#include "message_sequence.h"

#include <string_view>

namespace ionvale {

namespace toolkit {
class Window;
}

// Tells the user one text and returns once the user has dismissed it.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void present(std::string_view text) = 0;
};

// Shows each text of `sequence` in turn, the next only after the one before
// has been dismissed; returns after the last.
void showSequence(MessagePresenter& presenter, const MessageSequence& sequence);

// The real presenter: a modal message box owned by the main window, which
// titles it with the application title.
class MessageBoxPresenter final : public MessagePresenter {
public:
    explicit MessageBoxPresenter(toolkit::Window& owner);
    void present(std::string_view text) override;

private:
    toolkit::Window& owner_;
};

} // namespace ionvale
