#include "app/memo_clear.h"

#include "app/memo_lines.h"

namespace korveline::app {

MemoClear::MemoClear(MemoLines& lines)
    : QUndoCommand(QStringLiteral("Clear Memo")), lines_(lines) {}

void MemoClear::undo() {
    lines_.PutBack(cleared_);
}

void MemoClear::redo() {
    cleared_ = lines_.Text();
    lines_.Clear();
}

}  // namespace korveline::app
