/*
 * Routes the program's questions and messages through one current answerer. CurrentQuestions gives
 * the replacement set by SetQuestions, or a shared DialogQuestions when there is none.
 * DialogQuestions opens modal boxes and turns the clicked button into a plain answer.
 */
#include "app/questions.h"

#include <memory>
#include <utility>

#include <QApplication>
#include <QMessageBox>

#include "app/file_dialog.h"
#include "app/message_box.h"
#include "app/question_boxes.h"
#include "app/rate_dialog.h"

namespace korveline::app {
namespace {

// Gives a reference to the one stored pointer, so that SetQuestions can exchange it in place.
Questions*& Replacement() {
    static Questions* questions = nullptr;
    return questions;
}

}  // namespace

bool DialogQuestions::ChooseFile(FileDialog& dialog) {
    return dialog.ShowModal();
}

bool DialogQuestions::ChooseRates(RateDialog& dialog) {
    return dialog.Execute();
}

void DialogQuestions::Tell(std::u16string_view message) {
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(message, QApplication::activeWindow());
    box->exec();
}

CloseAnswer DialogQuestions::AskClose(QWidget* window) {
    const std::unique_ptr<QMessageBox> box = MakeCloseQuestion(window);
    box->exec();
    switch (box->standardButton(box->clickedButton())) {
        case QMessageBox::Save:
            return CloseAnswer::kSave;
        case QMessageBox::Discard:
            return CloseAnswer::kDiscard;
        // Cancel and the Escape key land here: whatever is not Save or Discard counts as
        // cancelling.
        default:
            return CloseAnswer::kCancel;
    }
}

bool DialogQuestions::AskReplace(QWidget* window, std::u16string_view file_name) {
    const std::unique_ptr<QMessageBox> box = MakeReplaceQuestion(file_name, window);
    box->exec();
    // Replace is a custom button with no standard button value, so its role identifies it.
    return box->buttonRole(box->clickedButton()) == QMessageBox::AcceptRole;
}

Questions& CurrentQuestions() {
    static DialogQuestions dialogs;
    Questions* replacement = Replacement();
    return replacement != nullptr ? *replacement : dialogs;
}

Questions* SetQuestions(Questions* questions) {
    return std::exchange(Replacement(), questions);
}

}  // namespace korveline::app
