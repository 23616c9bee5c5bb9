#include "app/memo_lines.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "app/qt_text.h"

namespace korveline::app {
namespace {

// Puts the caret at the end and brings the last line wholly into view, from its start, at
// the bottom. The memo lays out its text only when asked, so it is asked the caret's way.
void ShowEnd(QPlainTextEdit& edit) {
    edit.moveCursor(QTextCursor::End);
    edit.horizontalScrollBar()->setValue(0);
    edit.ensureCursorVisible();
    QScrollBar* vertical = edit.verticalScrollBar();
    vertical->setValue(vertical->maximum());
}

// Runs `change`, a change the program makes to the log, outside the log's own undo: a
// person's undo key in the log never takes back a result line, nor brings back lines
// cleared. What the person typed before it can no longer be undone there either; the
// undo key then goes on to the window's Edit > Undo.
template <class Change>
void OutsideUndo(QPlainTextEdit& edit, Change&& change) {
    QTextDocument* document = edit.document();
    document->setUndoRedoEnabled(false);
    change();
    document->setUndoRedoEnabled(true);
}

}  // namespace

void MemoLines::Add(std::u16string_view line) {
    const QTextCursor caret = edit_.textCursor();
    // A selection kept in place by the last append, untouched since, still counts as
    // standing at the end: every line of a command comes into view, not only its first.
    const bool caret_at_end = caret.atEnd()
                              || (selection_followed_ && caret.anchor() == followed_anchor_
                                  && caret.position() == followed_position_);
    const bool follow = caret_at_end && !caret.hasSelection();
    const int anchor = caret.anchor();
    const int position = caret.position();
    QScrollBar* vertical = edit_.verticalScrollBar();
    QScrollBar* horizontal = edit_.horizontalScrollBar();
    const int vertical_before = vertical->value();
    const int horizontal_before = horizontal->value();
    // appendPlainText starts a new line only when the memo holds some text, which is
    // exactly the rule for the log's lines. A caret or selection end at the end of the
    // text moves along with the insertion; it is put back below.
    OutsideUndo(edit_, [&] { edit_.appendPlainText(ToQString(line)); });
    if (follow) {
        ShowEnd(edit_);
        selection_followed_ = false;
        return;
    }
    QTextCursor kept = edit_.textCursor();
    kept.setPosition(anchor);
    kept.setPosition(position, QTextCursor::KeepAnchor);
    int vertical_after = vertical_before;
    int horizontal_after = horizontal_before;
    if (caret_at_end) {
        // A selection up to the end: the new line comes into view as the caret's would.
        ShowEnd(edit_);
        vertical_after = vertical->value();
        horizontal_after = horizontal->value();
    }
    edit_.setTextCursor(kept);
    vertical->setValue(vertical_after);
    horizontal->setValue(horizontal_after);
    selection_followed_ = caret_at_end;
    followed_anchor_ = anchor;
    followed_position_ = position;
}

QString MemoLines::Text() const {
    return edit_.toPlainText();
}

void MemoLines::PutBack(const QString& lines) {
    if (lines.isEmpty()) {
        return;
    }
    const QString now = edit_.toPlainText();
    OutsideUndo(edit_, [&] {
        edit_.setPlainText(now.isEmpty() ? lines : lines + QLatin1Char('\n') + now);
    });
    ShowEnd(edit_);
    selection_followed_ = false;
}

void MemoLines::Clear() {
    OutsideUndo(edit_, [&] { edit_.clear(); });
    selection_followed_ = false;
}

}  // namespace korveline::app
