/*
 * Undoes and redoes cell edits by writing the stored texts through RestoreCell, then setting the
 * stored selection. The flag done_ tells whether the change is on the grid, and mergeWith folds
 * later keystrokes into this step.
 */
#include "app/grid_change.h"

#include <utility>

#include "app/string_grid.h"

namespace korveline::app {

GridChange::GridChange(StringGrid& grid, const QString& text, std::vector<CellChange> cells,
                       GridSelection before, GridSelection after, int typing_session)
    : DocumentStep(text),
      grid_(grid),
      cells_(std::move(cells)),
      before_(std::move(before)),
      after_(std::move(after)),
      typing_session_(typing_session) {
    // QUndoStack deletes an obsolete step instead of keeping it, so a change of no cells leaves no
    // entry.
    setObsolete(cells_.empty());
}

int GridChange::id() const {
    return typing_session_ > 0 ? kTypingId : -1;
}

bool GridChange::mergeWith(const QUndoCommand* other) {
    const auto* typed = dynamic_cast<const GridChange*>(other);
    if (typed == nullptr || typed->typing_session_ != typing_session_ || cells_.size() != 1
        || typed->cells_.size() != 1 || typed->cells_.front().row != cells_.front().row
        || typed->cells_.front().col != cells_.front().col) {
        return false;
    }
    // The first `before` stays and the newest `after` wins: "" to "a", then "a" to "ab", becomes
    // "" to "ab".
    cells_.front().after = typed->cells_.front().after;
    TakeRevisionOf(*typed);
    after_ = typed->after_;
    setObsolete(cells_.front().after == cells_.front().before);
    return true;
}

void GridChange::Undo() {
    grid_.CloseEditor();
    for (const CellChange& cell : cells_) {
        grid_.RestoreCell(cell.col, cell.row, cell.before);
    }
    grid_.SetSelection(before_);
    done_ = false;
}

void GridChange::Redo() {
    // The redo made by push finds done_ true and stops here; after an Undo it is false, so the
    // texts are written.
    if (std::exchange(done_, true)) {
        return;
    }
    grid_.CloseEditor();
    for (const CellChange& cell : cells_) {
        grid_.RestoreCell(cell.col, cell.row, cell.after);
    }
    grid_.SetSelection(after_);
}

}  // namespace korveline::app
