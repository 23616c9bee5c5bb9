#include "app/cell_delegate.h"

#include <algorithm>
#include <limits>

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPersistentModelIndex>

#include "app/string_grid.h"
#include "app/undo_typing_first.h"

namespace korveline::app {
namespace {

// The first `units` UTF-16 units of `text`, not ending inside a surrogate pair.
QString Head(const QString& text, qsizetype units) {
    if (units > 0 && units < text.size() && text.at(units - 1).isHighSurrogate()) {
        --units;
    }
    return text.left(units);
}

// Whether `editor` is a line editor that holds exactly the text of its cell.
bool HoldsCellText(const QWidget* editor, const QModelIndex& index) {
    const auto* line = qobject_cast<const QLineEdit*>(editor);
    return line != nullptr && line->text() == index.data(Qt::EditRole).toString();
}

}  // namespace

CellDelegate::CellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* CellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // The line editor's own limit is 32,767 characters; a cell has none.
        line->setMaxLength(std::numeric_limits<int>::max());
        UndoTypingFirst(line);
        StringGrid* grid = grid_;
        const QPersistentModelIndex cell(index);
        // textEdited covers typing, pasting, cutting, dropping and the editor's own undo,
        // and never fires for the text that setEditorData puts in.
        QObject::connect(line, &QLineEdit::textEdited, line,
                         [grid, cell, session = grid_->NewEditSession()](const QString& text) {
                             grid->StoreTyping(session, cell, text);
                         });
    }
    return editor;
}

void CellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Every stored keystroke makes the view hand the cell's text back to the editor;
    // rewriting an equal text would move the caret to the end and clear the undo
    // history. A different text (a command rewrote the cell) is taken.
    if (HoldsCellText(editor, index)) {
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    // What was typed is in the cell already; an editor that holds the cell's text
    // has nothing to write, so opening and closing one never rewrites its cell.
    if (HoldsCellText(editor, index)) {
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QString CellDelegate::displayText(const QVariant& value, const QLocale& locale) const {
    // The base class turns every line feed of the whole text into a line separator:
    // a copy and a pass over megabytes for each paint. No screen shows more than this.
    constexpr qsizetype kMostShown = qsizetype{1} << 16;
    if (value.userType() == QMetaType::QString) {
        const QString text = value.toString();  // shared, not copied
        if (text.size() > kMostShown) {
            return QStyledItemDelegate::displayText(Head(text, kMostShown), locale);
        }
    }
    return QStyledItemDelegate::displayText(value, locale);
}

void CellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The style lays out the whole text before it elides it; give it only the part
    // the cell can show. The cut text is still wider than the cell, so it is elided
    // as the whole text would be.
    const qsizetype shown =
        qsizetype{std::max(option->rect.width(), 1)} * StringGrid::kPaintedUnitsPerPixel;
    if (option->text.size() > shown) {
        option->text = Head(option->text, shown);
    }
}

bool CellDelegate::eventFilter(QObject* object, QEvent* event) {
    // The menu bar takes the focus while a person goes through the menus by the keyboard
    // (Alt, Alt+letter, Escape out of an open menu) and gives it back when done: the edit
    // goes on meanwhile, its text and selection as they were, as it does under an open
    // menu, so that Edit's items act on it and nothing typed is lost. So it does while
    // another window (a menu's, another program's) has the keyboard.
    if (event->type() == QEvent::FocusOut) {
        switch (static_cast<const QFocusEvent*>(event)->reason()) {
            case Qt::MenuBarFocusReason:
                return true;  // the editor would drop its selection
            case Qt::PopupFocusReason:
            case Qt::ActiveWindowFocusReason:
                return false;  // the editor's own, not the end of the edit
            default:
                break;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool backtab =
            key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
        if (auto* editor = qobject_cast<QWidget*>(object);
            editor != nullptr && plain && (key->key() == Qt::Key_Tab || backtab)) {
            Q_EMIT commitData(editor);
            Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
            grid_->FocusNextControl(!backtab);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace korveline::app
