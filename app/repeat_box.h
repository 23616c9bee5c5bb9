#pragma once

#include <string>
#include <string_view>

#include <QLineEdit>

namespace korveline::app {

/// The one-line box of the repeat count, beside the Repeat button (ebRepeat).
class RepeatBox : public QLineEdit {
public:
    explicit RepeatBox(QWidget* parent) : QLineEdit(parent) {}

    /// The text as the user typed it.
    std::u16string Text() const;

    void SetText(std::u16string_view text);
};

}  // namespace korveline::app
