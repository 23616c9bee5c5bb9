#include "app/rate_dialog.h"

#include <cassert>
#include <utility>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/qt_text.h"

namespace korveline::app {

RateDialog::RateDialog(std::u16string_view title, std::vector<Field> fields,
                       std::u16string_view example, QWidget* parent)
    : QObject(parent),
      title_(title),
      fields_(std::move(fields)),
      example_(example),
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

std::unique_ptr<QDialog> RateDialog::MakeQtDialog() const {
    auto dialog = std::make_unique<QDialog>(owner_);
    dialog->setWindowTitle(ToQString(title_));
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
    }
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    return dialog;
}

}  // namespace korveline::app
