#include "toolkit_internal.h"

#include <QApplication>
#include <QGridLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace ionvale::toolkit {

void Window::showMessage(std::string_view title, std::string_view text)
{
    QMessageBox box(window_.get());
    box.setObjectName(QStringLiteral("message"));
    box.setWindowTitle(qt(title));
    box.setTextFormat(Qt::PlainText);
    box.setText(qt(text));
    box.setIcon(QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    // Wide enough that a window manager shows the title whole: the title
    // in bold, as title bars draw it, beside five title-bar heights (the
    // window icon, three buttons even where the box asks for one, and the
    // frame's padding), a title bar being a line of text and 8 pixels.
    // Qt itself leaves only 50 pixels beside the title.
    QFont titleFont = box.font();
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const int titleRoom = titleMetrics.horizontalAdvance(qt(title)) + 5 * (titleMetrics.height() + 8);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        grid->addItem(new QSpacerItem(titleRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    // A title and a close control, nothing to minimize or maximize.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace ionvale::toolkit
