#pragma once

#include "message_sequence.h"

#include <string_view>

namespace ionvale {

namespace toolkit {
class Window;
}

class MessagePresenter;

// Shows each text of `sequence` in turn, the next only after the one before
// has been dismissed; returns after the last. Sequences never overlap: one
// asked for while another is still being shown starts nothing, however the
// command reached the window (a click, a key, a screen reader's action,
// another program's message).
void showSequence(MessagePresenter& presenter, const MessageSequence& sequence);

// Tells the user one text and returns once the user has dismissed it.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;
    virtual void present(std::string_view text) = 0;

private:
    friend void showSequence(MessagePresenter& presenter, const MessageSequence& sequence);
    bool showing_ = false;  // a sequence is being shown
};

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
