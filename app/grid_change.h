#pragma once

#include <vector>

#include <QList>
#include <QString>
#include <QTableWidgetSelectionRange>

#include "app/document.h"

namespace korveline::app {

class StringGrid;

/// Where a grid's selection stands: the current cell (-1, -1 for none) and the selected
/// blocks.
struct GridSelection {
    int row = -1;
    int col = -1;
    QList<QTableWidgetSelectionRange> blocks;
};

/// One cell's text before and after a change. The texts are the grid's own strings,
/// shared rather than copied: a step holds no second copy of a text that the grid or
/// another step also holds.
struct CellChange {
    int row = 0;
    int col = 0;
    QString before;
    QString after;
};

/// One change of a StringGrid as a step of the document's history: undo puts back every
/// changed cell's text as it was and the selection where the change happened; redo puts
/// back the texts after it and the selection it left. A step is made after its change is
/// done, so its first redo (QUndoStack::push) changes nothing. Undo and redo close an open
/// cell editor first.
///
/// Typing into one cell editor is one step however many keystrokes it takes: the steps of
/// one editor's keystrokes (`typing_session` above 0, the same for one editor) merge into
/// the first, and a step whose text is back where it started leaves the history.
class GridChange final : public DocumentStep {
public:
    GridChange(StringGrid& grid, const QString& text, std::vector<CellChange> cells,
               GridSelection before, GridSelection after, int typing_session = 0);

    /// kTypingId for the steps of typing, -1 (never merged) for the others.
    int id() const override;

    bool mergeWith(const QUndoCommand* other) override;

    /// The merge id of typing steps.
    static constexpr int kTypingId = 1;

private:
    void Undo() override;
    void Redo() override;

    StringGrid& grid_;
    std::vector<CellChange> cells_;
    GridSelection before_;
    GridSelection after_;
    int typing_session_;
    bool done_ = true;  // the change is on the grid already
};

}  // namespace korveline::app
