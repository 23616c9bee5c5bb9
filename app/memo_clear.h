#pragma once

#include <QString>

#include "app/document.h"

namespace korveline::app {

class MemoLines;

/// Clear Memo as a step of the window's history: redo empties the memo, keeping what it
/// held; undo puts those lines back above any the memo has gained since
/// (MemoLines::PutBack). Pushing the step clears the memo.
class MemoClear final : public DocumentStep {
public:
    explicit MemoClear(MemoLines& lines);

private:
    void Undo() override;
    void Redo() override;

    /// The log is not saved: the table stays as it was.
    bool ChangesTable() const override { return false; }

    MemoLines& lines_;
    QString cleared_;
};

}  // namespace korveline::app
