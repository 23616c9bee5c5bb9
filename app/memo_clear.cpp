/*
 * Empties the memo undoably; each Redo saves the text afresh, so lines added since an Undo
 * survive.
 */
#include "app/memo_clear.h"

#include "app/memo_lines.h"

namespace korveline::app {

MemoClear::MemoClear(MemoLines& lines)
    : DocumentStep(QStringLiteral("Clear Memo")), lines_(lines) {}

void MemoClear::Undo() {
    lines_.PutBack(cleared_);
}

void MemoClear::Redo() {
    cleared_ = lines_.Text();
    lines_.Clear();
}

}  // namespace korveline::app
