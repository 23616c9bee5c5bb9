#include "app/title_width.h"

#include <algorithm>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <QString>
#include <QStyle>
#include <QWidget>

namespace korveline::app {

int TitleWidth(const QString& title) {
    QFont font = QApplication::font();
    font.setBold(true);
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarRoom * bar;
}

void KeepTitleWhole(QWidget& dialog) {
    // Never wider than the screen: a title longer than that is cut in any case.
    const QScreen* screen = dialog.screen();
    const int width =
        std::min(TitleWidth(dialog.windowTitle().remove(QStringLiteral("[*]"))),
                 screen != nullptr ? screen->availableGeometry().width() : kMaxTitleWidth);
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        // The box fixes its own size from its layout's; a spacer widens the layout.
        if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
            const QMargins margins = grid->contentsMargins();
            grid->addItem(new QSpacerItem(std::max(0, width - margins.left() - margins.right()), 0,
                                          QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        return;
    }
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), width));
}

}  // namespace korveline::app
