#pragma once

#include "expected_texts.h"
#include "recording_presenter.h"
#include "window_finder.h"

#include <QObject>

#include <memory>

// A suite about the main window as a pupil first sees it: built around a
// recording presenter, shown and active before the first test, with
// nothing recorded at the start of each.
class MainWindowSuite : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        window_ = showMainWindow(&presenter_);
        QVERIFY(window_);
    }
    void init()
    {
        presenter_.shown.clear();
        presenter_.whileOpen = nullptr;
    }

protected:
    RecordingPresenter presenter_;

private:
    std::unique_ptr<ionvale::MainWindow> window_;
};
