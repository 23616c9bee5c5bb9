#include "app/rate_dialog.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include <QAccessible>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/message_text.h"
#include "app/qt_text.h"
#include "app/title_width.h"
#include "calc/rate_input.h"
#include "numtext/real_text.h"

namespace korveline::app {

namespace {

// A field's name as its label reads without the access key, the colon and the unit:
// "R&einvestment rate (%):" -> "Reinvestment rate".
std::u16string FieldName(std::u16string_view label) {
    std::u16string name;
    for (std::size_t i = 0; i < label.size(); ++i) {
        if (label[i] == u'&' && i + 1 < label.size()) {
            ++i;  // "&&" is a shown "&"
        }
        name += label[i];
    }
    for (const std::u16string_view tail : {u":", u" (%)"}) {
        if (std::u16string_view(name).ends_with(tail)) {
            name.resize(name.size() - tail.size());
        }
    }
    return name;
}

}  // namespace

// The dialog on the screen: OK closes it only when every field holds a rate.
class RateDialog::QtDialog final : public QDialog {
public:
    QtDialog(const RateDialog& owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

    std::vector<QLineEdit*> edits;
    QWidget* refusal_row = nullptr;  // holds the words of the last refusal

    void accept() override {
        std::vector<std::u16string> texts;
        for (QLineEdit* edit : edits) {
            texts.push_back(FromQString(edit->text()));
            edit->setAccessibleDescription(QString());
        }
        const std::optional<Refusal> why = owner_.Refuse(texts);
        if (!why) {
            QDialog::accept();
            return;
        }
        const QString message = ToQString(why->message);
        ShowRefusal(message);
        QLineEdit* at_fault = edits[why->field];
        at_fault->setAccessibleDescription(message);  // read with the field it is about
        at_fault->setFocus(Qt::OtherFocusReason);
        at_fault->selectAll();  // typing replaces what was refused
    }

private:
    // The words in a MessageText as wide as the fields, which wraps even a rate typed
    // without a blank and shows it whole; a long one scrolls.
    void ShowRefusal(const QString& message) {
        delete refusal_row->findChild<MessageText*>();
        auto* view = new MessageText(message, refusal_row);
        view->setObjectName(ToQString(kRefusalName));
        const QMargins margins = layout()->contentsMargins();
        const int width = std::max(1, this->width() - margins.left() - margins.right());
        const int limit = kRefusalLines * view->fontMetrics().lineSpacing();
        const int height = view->HeightForWidth(width, limit);
        if (height > limit) {
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            view->setFixedSize(width, limit);
        } else {
            // One pixel more: the view takes a text exactly as tall as itself for one that
            // needs scrolling.
            view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            view->setFixedSize(width, height + 1);
        }
        refusal_row->layout()->addWidget(view);
        view->show();
        refusal_row->show();
        layout()->activate();
        adjustSize();
        QAccessibleEvent alert(view, QAccessible::Alert);  // a screen reader says it now
        QAccessible::updateAccessibility(&alert);
    }

    // The most lines of the refusal shown at once.
    static constexpr int kRefusalLines = 6;

    const RateDialog& owner_;
};

RateDialog::RateDialog(std::u16string_view title, std::vector<Field> fields,
                       const numtext::TFormatSettings& settings, QWidget* parent)
    : QObject(parent),
      title_(title),
      fields_(std::move(fields)),
      settings_(settings),
      example_(u"for example " + numtext::GeneralText(7.25L, settings)),
      owner_(parent),
      texts_(fields_.size()) {}

void RateDialog::SetTexts(std::vector<std::u16string> texts) {
    assert(texts.size() == fields_.size());
    texts_ = std::move(texts);
}

bool RateDialog::Execute() {
    const std::unique_ptr<QDialog> dialog = MakeQtDialog();
    if (dialog->exec() != QDialog::Accepted) {
        return false;
    }
    const QList<QLineEdit*> edits = dialog->findChildren<QLineEdit*>();
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        texts_[i] = FromQString(edits[static_cast<qsizetype>(i)]->text());
    }
    return true;
}

std::optional<RateDialog::Refusal> RateDialog::Refuse(
    const std::vector<std::u16string>& texts) const {
    assert(texts.size() == fields_.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::u16string message;
        const bool read = calc::ReadRatePercent(texts[i], settings_, [&](std::u16string_view m) {
                              message = m;
                          }).has_value();
        if (!read) {
            if (fields_.size() > 1) {  // which of them
                message = FieldName(fields_[i].label) + u": " + message;
            }
            return Refusal{i, std::move(message)};
        }
    }
    return std::nullopt;
}

std::unique_ptr<QDialog> RateDialog::MakeQtDialog() const {
    auto dialog = std::make_unique<QtDialog>(*this, owner_);
    dialog->setWindowTitle(ToQString(title_));
    KeepTitleWhole(*dialog);  // the fields alone would make it too narrow for its title
    auto* form = new QFormLayout(dialog.get());
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        auto* edit = new QLineEdit(dialog.get());
        edit->setText(ToQString(texts_[i]));
        edit->selectAll();  // typing replaces the remembered rate
        edit->setPlaceholderText(ToQString(example_));
        edit->setAccessibleName(ToQString(fields_[i].accessible_name));
        auto* label = new QLabel(ToQString(fields_[i].label), dialog.get());
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(edit);
        form->addRow(label, edit);
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, edit);
        } else {
            edit->setFocus();  // the first field takes the typing when the dialog opens
        }
        previous = edit;
        dialog->edits.push_back(edit);
    }
    dialog->refusal_row = new QWidget(dialog.get());
    auto* row = new QVBoxLayout(dialog->refusal_row);
    row->setContentsMargins(QMargins());
    dialog->refusal_row->hide();
    form->addRow(dialog->refusal_row);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    return dialog;
}

}  // namespace korveline::app
