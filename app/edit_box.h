#pragma once

#include <string>
#include <string_view>

#include <QLineEdit>

namespace korveline::app {

/// A one-line edit box.
class Edit : public QLineEdit {
public:
    explicit Edit(QWidget* parent) : QLineEdit(parent) {}

    /// The text as the user typed it.
    std::u16string Text() const;

    void SetText(std::u16string_view text);
};

}  // namespace korveline::app
