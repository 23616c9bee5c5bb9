#include "app/undo_typing_first.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace korveline::app {
namespace {

// Whether `key` is one of the window's redo keys (RedoKeys): the platform's, Ctrl+Shift+Z
// and Ctrl+Y.
bool IsRedoKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return key.matches(QKeySequence::Redo)
           || (key.key() == Qt::Key_Y && modifiers == Qt::ControlModifier)
           || (key.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier));
}

// Gives the undo and redo keys to the editor while it has typing of its own to undo or
// redo (the redo keys the editor does not know itself are carried out here), and leaves
// them unclaimed otherwise, so that the window's Edit > Undo and Redo take them.
class UndoTypingFilter final : public QObject {
public:
    explicit UndoTypingFilter(QWidget* editor) : QObject(editor) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<const QKeyEvent*>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        const bool redo = !undo && IsRedoKey(*key);
        if (!undo && !redo) {
            return false;
        }
        auto* line = qobject_cast<QLineEdit*>(watched);
        auto* text = qobject_cast<QPlainTextEdit*>(watched);
        bool available = false;
        if (line != nullptr) {
            available = undo ? line->isUndoAvailable() : line->isRedoAvailable();
        } else if (text != nullptr) {
            available =
                undo ? text->document()->isUndoAvailable() : text->document()->isRedoAvailable();
        }
        if (event->type() == QEvent::ShortcutOverride) {
            event->setAccepted(available);  // claimed: the key press comes to the editor
            return true;
        }
        if (!available) {
            return false;
        }
        if (undo) {
            return false;  // the editor's own undo key
        }
        if (line != nullptr) {
            line->redo();
        } else if (text != nullptr) {
            text->redo();
        }
        return true;
    }
};

}  // namespace

QList<QKeySequence> RedoKeys() {
    QList<QKeySequence> keys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                             QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& platform : QKeySequence::keyBindings(QKeySequence::Redo)) {
        if (!keys.contains(platform)) {
            keys.append(platform);
        }
    }
    return keys;
}

void UndoTypingFirst(QWidget* editor) {
    editor->installEventFilter(new UndoTypingFilter(editor));
}

}  // namespace korveline::app
