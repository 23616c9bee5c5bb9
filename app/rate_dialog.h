#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QObject>

#include "numtext/format_settings.h"

QT_BEGIN_NAMESPACE
class QDialog;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// A small modal dialog that asks for one or more rates in per cent, as the user types
/// them (the core parses them by the regional settings, a per-cent sign after the number
/// allowed). OK keeps the dialog open while a field holds no rate: that field's text is
/// selected, and the words the command would show ("rate abc is no good.", after the
/// field's name when there are several fields) stand in the dialog. It remembers what was
/// last accepted: the next time, its fields start from those texts.
class RateDialog : public QObject {
public:
    /// One field: its label ("Rate (%):") and its accessible name.
    struct Field {
        std::u16string label;
        std::u16string accessible_name;
    };

    /// A dialog titled `title` with `fields`, top to bottom (Tab moves down), an OK and a
    /// Cancel button, reading rates by `settings`; wide enough for its title to show whole
    /// (KeepTitleWhole). An empty field shows an example greyed
    /// in those settings ("for example 7.25", "for example 7,25").
    RateDialog(std::u16string_view title, std::vector<Field> fields,
               const numtext::TFormatSettings& settings, QWidget* parent);

    /// The texts last accepted, one per field; empty texts at first.
    const std::vector<std::u16string>& Texts() const { return texts_; }

    void SetTexts(std::vector<std::u16string> texts);

    /// Shows the dialog modally. True when the user pressed OK (or Enter), with Texts
    /// then holding what the fields held; false on Cancel (or Escape), Texts unchanged.
    /// The window asks through Questions::ChooseRates, which shows this.
    bool Execute();

    /// The Qt dialog Execute shows, its fields filled from Texts, not yet shown. Its line
    /// edits are its children in field order; a MessageText (message_text.h) named
    /// kRefusalName shows why OK did not close it.
    std::unique_ptr<QDialog> MakeQtDialog() const;

    /// Why `texts` (one per field) cannot be accepted: the first field that holds no rate
    /// and the words for it; nothing when every field holds a rate.
    struct Refusal {
        std::size_t field;
        std::u16string message;
    };

    std::optional<Refusal> Refuse(const std::vector<std::u16string>& texts) const;

    /// The object name of the view that shows a refusal in the Qt dialog.
    static constexpr std::u16string_view kRefusalName = u"refusal";

private:
    class QtDialog;

    std::u16string title_;
    std::vector<Field> fields_;
    numtext::TFormatSettings settings_;
    std::u16string example_;
    QWidget* owner_;
    std::vector<std::u16string> texts_;
};

}  // namespace korveline::app
