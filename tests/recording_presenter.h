#pragma once

#include "message_presenter.h"

#include <QStringList>

#include <functional>

// Stands in for the message boxes: keeps every text it is given, in order.
class RecordingPresenter final : public ionvale::MessagePresenter {
public:
    void present(std::string_view text) override
    {
        shown.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        // What happens while the box would be open.
        if (whileOpen)
            whileOpen();
    }

    QStringList shown;
    std::function<void()> whileOpen;
};
