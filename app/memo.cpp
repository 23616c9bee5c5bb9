#include "app/memo.h"

namespace korveline::app {

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);  // Tab moves on to the next control, as in a form
}

}  // namespace korveline::app
