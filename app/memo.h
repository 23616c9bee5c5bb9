#pragma once

#include <QPlainTextEdit>

#include "app/memo_lines.h"

namespace korveline::app {

/// A multi-line text box that the user may also type into; lines are not wrapped. A
/// resize keeps the newest line in view when it was in view before (the box scrolled to
/// its end), so a log that grows or shrinks with its window never hides its last result.
class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent);

    MemoLines& Lines() { return lines_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    MemoLines lines_{*this};
};

}  // namespace korveline::app
