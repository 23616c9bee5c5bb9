/*
 * Builds the save, discard or cancel box for closing a window and hands it to the caller, who owns
 * it and has to run it.
 */
#include "app/close_question.h"

#include <QMessageBox>
#include <QWidget>

#include "app/qt_text.h"

namespace korveline::app {

std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(kCloseQuestion));
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    // Without a parent there is no title to take, so the box's own is left alone.
    if (parent != nullptr) {
        // The window's title without its unsaved mark's placeholder.
        box->setWindowTitle(parent->windowTitle().replace(QStringLiteral("[*]"), QString()));
    }
    return box;
}

}  // namespace korveline::app
