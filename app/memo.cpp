#include "app/memo.h"

#include <QScrollBar>

namespace korveline::app {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);  // Tab moves on to the next control, as in a form
}

void Memo::resizeEvent(QResizeEvent* event) {
    const QScrollBar* lines = verticalScrollBar();
    const bool at_end = lines->value() == lines->maximum();
    QPlainTextEdit::resizeEvent(event);
    if (at_end) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    }
}

}  // namespace korveline::app
