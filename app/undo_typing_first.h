#pragma once

#include <QKeySequence>
#include <QList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// The window's redo keys, as Edit > Redo takes them: both of the desktops' (Ctrl+Shift+Z,
/// the one the menu shows, and Ctrl+Y), then the platform's others.
QList<QKeySequence> RedoKeys();

/// Makes the undo and redo keys (Ctrl+Z; Ctrl+Shift+Z, Ctrl+Y) in `editor`, a QLineEdit or
/// a QPlainTextEdit, undo the editor's own typing while it has some to undo (or redo), and
/// otherwise go on to the window's Edit > Undo (or Redo), as in a spreadsheet: the editor
/// keeps every other key to itself. Lives as long as the editor.
void UndoTypingFirst(QWidget* editor);

}  // namespace korveline::app
