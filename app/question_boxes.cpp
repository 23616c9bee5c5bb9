#include "app/question_boxes.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "app/qt_text.h"

namespace korveline::app {
namespace {

// A warning box asking `question` as plain text, titled as `parent` is (when there is one)
// without the placeholder of its unsaved mark; its buttons are the caller's.
std::unique_ptr<QMessageBox> MakeQuestionBox(std::u16string_view question, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(question));
    if (parent != nullptr) {
        box->setWindowTitle(parent->windowTitle().replace(QStringLiteral("[*]"), QString()));
    }
    return box;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent) {
    auto box = MakeQuestionBox(kCloseQuestion, parent);
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    return box;
}

std::u16string ReplaceQuestion(std::u16string_view file_name) {
    const QString shown = QFileInfo(ToQString(file_name)).fileName();
    return FromQString(shown) + u" already exists. Do you want to replace it?";
}

std::unique_ptr<QMessageBox> MakeReplaceQuestion(std::u16string_view file_name, QWidget* parent) {
    auto box = MakeQuestionBox(ReplaceQuestion(file_name), parent);
    box->addButton(QStringLiteral("&Replace"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

}  // namespace korveline::app
