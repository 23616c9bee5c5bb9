#include "app/menu_focus.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/string_grid.h"

namespace korveline::app {
namespace {

class MenuFocus final : public QObject {
public:
    MenuFocus(QWidget* window, QMenuBar* bar, StringGrid* grid)
        : QObject(window), window_(window), bar_(bar), grid_(grid) {
        for (QAction* entry : bar->actions()) {
            QMenu* menu = entry->menu();
            if (menu == nullptr) {
                continue;
            }
            menu->installEventFilter(this);
            for (QAction* action : menu->actions()) {
                connect(action, &QAction::triggered, this,
                        [this] { QTimer::singleShot(0, this, [this] { RefocusAfterMenu(); }); });
            }
        }
    }

    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
            // The menu closes itself first; the bar is left after it.
            QTimer::singleShot(0, this, [this] { LeaveMenuBar(); });
        }
        return false;
    }

private:
    void RefocusAfterMenu() {
        // A menu hands the focus back to the widget that had it; a cell editor that a
        // command closed meanwhile is hidden and about to go, and would swallow every key.
        const QWidget* focus = window_->focusWidget();  // the window's, active or not
        const bool lost = focus == nullptr || !focus->isVisible() || focus == bar_
                          || (grid_->isAncestorOf(focus) && grid_->OpenEditor() != focus);
        if (!lost) {
            return;
        }
        if (QLineEdit* editor = grid_->OpenEditor()) {
            editor->setFocus(Qt::OtherFocusReason);
        } else {
            grid_->setFocus(Qt::OtherFocusReason);
        }
    }

    void LeaveMenuBar() {
        if (window_->focusWidget() != bar_ || QApplication::activePopupWidget() != nullptr) {
            return;
        }
        // What a second Escape does: the bar's own way out restores the focus it took.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar_, &escape);
    }

    QWidget* window_;
    QMenuBar* bar_;
    StringGrid* grid_;
};

}  // namespace

void KeepFocusAroundMenus(QWidget* window, QMenuBar* bar, StringGrid* grid) {
    new MenuFocus(window, bar, grid);
}

}  // namespace korveline::app
