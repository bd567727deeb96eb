/*
 * Gives all buttons one font: the desktop's push-button font where every caption fits, otherwise
 * the largest pixel size, not below smallestCaptionPixels, at which all fit. A caption fits when
 * its text stays within the style's contents area and the button's size less margins.
 */
#include "caption_fit.h"
#include "window_impl.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>

namespace ionvale::toolkit {

void Window::Impl::fitCaptions()
{
    if (buttons.empty())
        return;
    // The font the desktop gives push buttons.
    QFont font = QApplication::font(buttons.front());
    const auto fits = [this](const QFont& candidate) {
        const QFontMetrics metrics(candidate);
        for (QPushButton* button : buttons) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.fontMetrics = metrics;
            option.text = button->text();
            const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            const QSize text = metrics.size(Qt::TextSingleLine, button->text());
            // The tighter of both limits; a 75-pixel-wide button leaves at most 67 pixels for the
            // text.
            const int room = std::min(contents.width(), button->width() - 2 * captionMargin);
            const int lineRoom = std::min(contents.height(), button->height() - 2 * lineMargin);
            if (text.width() > room || text.height() > lineRoom)
                return false;
        }
        return true;
    };
    // Where a caption does not fit, a pixel smaller at a time.
    if (!fits(font)) {
        const QFont desktop = font;
        // QFontInfo gives the pixel size actually used, even for a point-sized font; at the floor,
        // overflow is accepted.
        font.setPixelSize(fittedSize(QFontInfo(desktop).pixelSize(), smallestCaptionPixels, [&](int pixelSize) {
            QFont candidate = desktop;
            candidate.setPixelSize(pixelSize);
            return fits(candidate);
        }));
    }
    for (QPushButton* button : buttons)
        button->setFont(font);
}

} // namespace ionvale::toolkit
