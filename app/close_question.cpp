#include "app/close_question.h"

#include <utility>

#include <QMessageBox>
#include <QWidget>

#include "app/qt_text.h"

namespace korveline::app {
namespace {

CloseQuestionFn& CloseQuestionHook() {
    static CloseQuestionFn hook;
    return hook;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(kCloseQuestion));
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    if (parent != nullptr) {
        // The window's title without its unsaved mark's placeholder.
        box->setWindowTitle(parent->windowTitle().replace(QStringLiteral("[*]"), QString()));
    }
    return box;
}

CloseAnswer AskBeforeClosing(QWidget* parent) {
    if (const CloseQuestionFn hook = CloseQuestionHook()) {  // a copy: it may replace itself
        return hook(parent);
    }
    const std::unique_ptr<QMessageBox> box = MakeCloseQuestion(parent);
    box->exec();
    switch (box->standardButton(box->clickedButton())) {
        case QMessageBox::Save:
            return CloseAnswer::kSave;
        case QMessageBox::Discard:
            return CloseAnswer::kDiscard;
        default:
            return CloseAnswer::kCancel;
    }
}

CloseQuestionFn SetCloseQuestionHook(CloseQuestionFn hook) {
    return std::exchange(CloseQuestionHook(), std::move(hook));
}

}  // namespace korveline::app
