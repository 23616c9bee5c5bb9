/*
 * Watches an editor's ShortcutOverride events, by which Qt asks the focused widget whether it
 * wants a key before any shortcut sees it, and answers for the editor when its own history is
 * empty.
 */
#include "app/own_undo_first.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace korveline::app {
namespace {

// Leaves the undo and redo keys unclaimed (so the window's shortcut takes them) when the
// editor has nothing of its own to undo or redo.
class OwnUndoFilter final : public QObject {
public:
    explicit OwnUndoFilter(QWidget* editor) : QObject(editor) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        // Ctrl+Y counts as redo even where the platform's standard redo keys differ; Ctrl+Shift+Y
        // does not match.
        const bool redo = key->matches(QKeySequence::Redo)
                          || (key->key() == Qt::Key_Y && key->modifiers() == Qt::ControlModifier);
        if (!undo && !redo) {
            return false;
        }
        // Stays true for a widget of any other class, which therefore handles the event itself.
        bool available = true;
        if (const auto* line = qobject_cast<const QLineEdit*>(watched)) {
            available = undo ? line->isUndoAvailable() : line->isRedoAvailable();
        } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(watched)) {
            available =
                undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable();
        }
        if (available) {
            return false;
        }
        // Returning true keeps the editor from accepting the event after it has been ignored here.
        event->ignore();
        return true;
    }
};

}  // namespace

// The editor owns the filter as its child, so both go together.
void OwnUndoFirst(QWidget* editor) {
    editor->installEventFilter(new OwnUndoFilter(editor));
}

}  // namespace korveline::app
