/*
 * Passes each text of a sequence to a presenter in turn; the presenter's showing_ flag makes a
 * call made while one runs return at once.
 */
#include "message_presenter.h"

#include "toolkit.h"

namespace ionvale {

void showSequence(MessagePresenter& presenter, const MessageSequence& sequence)
{
    if (presenter.showing_)
        return;
    presenter.showing_ = true;
    for (const std::string& text : sequence)
        presenter.present(text);
    presenter.showing_ = false;
}

MessageBoxPresenter::MessageBoxPresenter(toolkit::Window& owner) : owner_(owner) {}

void MessageBoxPresenter::present(std::string_view text)
{
    owner_.showMessage(text);
}

} // namespace ionvale
