#pragma once

#include <string_view>

#include <QString>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

namespace korveline::app {

/// The lines of a Memo.
class MemoLines {
public:
    explicit MemoLines(QPlainTextEdit& edit) : edit_(edit) {}

    /// Appends `line` as the last line, a change the log's own undo does not take back: into an
    /// empty memo as its only text, otherwise after a line break. The user's caret and selection
    /// stay where they were, except that a caret at the end of the text with nothing selected
    /// (where it stays unless the user moves it) stays at the end. When the caret stood at the end
    /// (a selection made up to the end counts), the new line is scrolled into view; otherwise the
    /// view stays where the user put it.
    void Add(std::u16string_view line);

    /// Empties the memo; the next Add gives its first line.
    void Clear();

    /// The memo's whole text, its lines joined by line feeds.
    QString Text() const;

    /// Puts `lines` (a Text given earlier) back above the memo's present lines: the memo
    /// then holds `lines`, a line break and what it held, or `lines` alone when it was
    /// empty. The caret goes to the end, and the last line comes into view.
    void PutBack(const QString& lines);

private:
    QPlainTextEdit& edit_;
    // The selection the last Add kept in place while bringing its line into view.
    bool selection_followed_ = false;
    int followed_anchor_ = 0;
    int followed_position_ = 0;
};

}  // namespace korveline::app
