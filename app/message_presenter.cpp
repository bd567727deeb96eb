#include "message_presenter.h"

#include "toolkit.h"
#include "version.h"

namespace ionvale {

void showSequence(MessagePresenter& presenter, const MessageSequence& sequence)
{
    for (const std::string& text : sequence)
        presenter.present(text);
}

MessageBoxPresenter::MessageBoxPresenter(toolkit::Window& owner) : owner_(owner)
{
    owner_.expectMessages(applicationTitle);
}

void MessageBoxPresenter::present(std::string_view text)
{
    owner_.showMessage(applicationTitle, text);
}

} // namespace ionvale
