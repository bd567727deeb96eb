// A plain Qt Widgets program of the program's shape, for the benchmark to
// measure beside it: the same window and caption, menu bar, picture and 32
// buttons in their places, and each button's boxes, written the way Qt's
// own examples write such a program. It leaves out what the program adds
// to that: the check of the desktop's buses, boxes built in advance,
// captions fitted to the desktop's font, the picture's sharper rendering
// at higher pixel ratios, and what screen readers are told.

#include "info_texts.h"
#include "ion_table.h"
#include "valency_notes.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int twipsPerPixel = 15;

QString text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

void showAll(QWidget* owner, const ionvale::MessageSequence& texts)
{
    for (const std::string& each : texts) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("IONVAL~1"), text(each), QMessageBox::Ok, owner);
        box.exec();
    }
}

} // namespace

int main(int argc, char** argv)
{
    Q_INIT_RESOURCE(pictures);
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Ionvale,1st Edition"));

    QMenuBar* bar = window.menuBar();
    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    QMenu* variable = bar->addMenu(QStringLiteral("Note"))->addMenu(QStringLiteral("Chemicals Having Variable Valency"));
    for (const ionvale::ValencyNote& note : ionvale::valencyNotes)
        QObject::connect(variable->addAction(text(note.metal)), &QAction::triggered, &window,
                         [&window, &note] { showAll(&window, ionvale::noteTexts(note)); });
    for (const ionvale::InfoText& info : ionvale::infoTexts()) {
        QAction* action = info.place == ionvale::InfoPlace::helpMenu ? help->addAction(text(info.caption))
                                                                      : bar->addAction(text(info.caption));
        QObject::connect(action, &QAction::triggered, &window, [&window, &info] { showAll(&window, info.texts); });
    }

    auto* client = new QWidget;
    window.setCentralWidget(client);
    auto* picture = new QLabel(client);
    picture->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(QStringLiteral(":/ionvale/background.bmp")));
    picture->setGeometry(0, 0, 13095 / twipsPerPixel, 7455 / twipsPerPixel);
    const QPoint inside = picture->contentsRect().topLeft();
    for (const ionvale::IonEntry& ion : ionvale::ionTable()) {
        auto* button = new QPushButton(text(ion.caption), picture);
        button->setGeometry(inside.x() + ion.left / twipsPerPixel, inside.y() + ion.top / twipsPerPixel,
                            ion.width / twipsPerPixel, ion.height / twipsPerPixel);
        QObject::connect(button, &QPushButton::clicked, &window, [&window, &ion] { showAll(&window, ion.texts); });
    }

    window.resize(10200 / twipsPerPixel, 6900 / twipsPerPixel + bar->sizeHint().height());
    window.show();
    return QApplication::exec();
}
