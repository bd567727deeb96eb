#pragma once

#include "window_finder.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>

// Answers each message box as it opens: notes its text, lets the test look
// at it, then dismisses it.
class BoxAnswerer : public QObject {
public:
    using Answer = std::function<void(QMessageBox*)>;

    explicit BoxAnswerer(Answer answer) : answer_(std::move(answer))
    {
        connect(&timer_, &QTimer::timeout, this, &BoxAnswerer::look);
        timer_.start(5);
    }

    QStringList texts;
    int mostOpenAtOnce = 0;

private:
    void look()
    {
        const QList<QMessageBox*> boxes = openBoxes();
        mostOpenAtOnce = std::max(mostOpenAtOnce, int(boxes.size()));
        if (boxes.isEmpty() || boxes.first() == last_)
            return;
        last_ = boxes.first();
        texts.append(last_->text());
        answer_(last_);
    }

    Answer answer_;
    QTimer timer_;
    QPointer<QMessageBox> last_;  // boxes come and go at the same address
};
