#pragma once

#include <QPlainTextEdit>

#include "app/memo_lines.h"

namespace korveline::app {

/// A multi-line text box that the user may also type into; lines are not wrapped.
class Memo : public QPlainTextEdit {
public:
    explicit Memo(QWidget* parent);

    MemoLines& Lines() { return lines_; }

private:
    MemoLines lines_{*this};
};

}  // namespace korveline::app
