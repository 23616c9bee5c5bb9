#pragma once

#include <QString>
#include <QUndoCommand>

namespace korveline::app {

class MemoLines;

/// Clear Memo as a step of the window's history: redo empties the memo, keeping what it
/// held; undo puts those lines back above any the memo has gained since
/// (MemoLines::PutBack). Pushing the step clears the memo.
class MemoClear final : public QUndoCommand {
public:
    explicit MemoClear(MemoLines& lines);

    void undo() override;
    void redo() override;

private:
    MemoLines& lines_;
    QString cleared_;
};

}  // namespace korveline::app
