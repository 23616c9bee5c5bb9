#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

QT_BEGIN_NAMESPACE
class QDialog;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// A small modal dialog that asks for one or more rates in per cent, as the user types
/// them (the core parses them by the regional settings). It remembers what was last
/// accepted: the next time, its fields start from those texts.
class RateDialog : public QObject {
public:
    /// One field: its label ("Rate (%):") and its accessible name.
    struct Field {
        std::u16string label;
        std::u16string accessible_name;
    };

    /// A dialog titled `title` with `fields`, top to bottom (Tab moves down), an OK and a
    /// Cancel button. `example` is shown greyed in an empty field ("for example 7.25").
    RateDialog(std::u16string_view title, std::vector<Field> fields, std::u16string_view example,
               QWidget* parent);

    /// The texts last accepted, one per field; empty texts at first.
    const std::vector<std::u16string>& Texts() const { return texts_; }

    void SetTexts(std::vector<std::u16string> texts);

    /// Shows the dialog modally. True when the user pressed OK (or Enter), with Texts
    /// then holding what the fields held; false on Cancel (or Escape), Texts unchanged.
    /// The window asks through Questions::ChooseRates, which shows this.
    bool Execute();

    /// The Qt dialog Execute shows, its fields filled from Texts, not yet shown. Its line
    /// edits are its children in field order.
    std::unique_ptr<QDialog> MakeQtDialog() const;

private:
    std::u16string title_;
    std::vector<Field> fields_;
    std::u16string example_;
    QWidget* owner_;
    std::vector<std::u16string> texts_;
};

}  // namespace korveline::app
