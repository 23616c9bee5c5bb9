/*
 * Works out a window's width from the text of its title, so that KeepTitleWhole() can raise a
 * dialog's minimum width to it.
 */
#include "app/title_width.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QScreen>
#include <QString>
#include <QStyle>
#include <QWidget>

namespace korveline::app {

int TitleWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // With a title bar 24 pixels high, 5 * 24 = 120 pixels are added to the text.
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom * bar;
}

int WidthForTitle(const QWidget& window) {
    const QScreen* screen = window.screen();
    return std::min(TitleWidth(window.windowTitle().remove(QStringLiteral("[*]"))),
                    screen != nullptr ? screen->availableGeometry().width() : kMaxTitleWidth);
}

void KeepTitleWhole(QWidget& dialog) {
    // max() keeps a larger minimum the dialog already has.
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), WidthForTitle(dialog)));
}

}  // namespace korveline::app
