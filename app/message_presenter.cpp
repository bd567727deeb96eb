#include "message_presenter.h"

#include "toolkit.h"

namespace ionvale {

void showSequence(MessagePresenter& presenter, const MessageSequence& sequence)
{
    for (const std::string& text : sequence)
        presenter.present(text);
}

MessageBoxPresenter::MessageBoxPresenter(toolkit::Window& owner) : owner_(owner) {}

void MessageBoxPresenter::present(std::string_view text)
{
    owner_.showMessage(text);
}

} // namespace ionvale
