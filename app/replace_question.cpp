/*
 * Builds the question asked before a file is replaced, and the warning box that shows it, ready
 * for the caller to run.
 */
#include "app/replace_question.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "app/qt_text.h"

namespace korveline::app {

std::u16string ReplaceQuestion(std::u16string_view file_name) {
    // Drops the folder: "/data/flows.txt" is shown as "flows.txt".
    const QString shown = QFileInfo(ToQString(file_name)).fileName();
    return FromQString(shown) + u" already exists. Do you want to replace it?";
}

std::unique_ptr<QMessageBox> MakeReplaceQuestion(std::u16string_view file_name, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(ReplaceQuestion(file_name)));
    box->addButton(QStringLiteral("&Replace"), QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QMessageBox::Cancel);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    if (parent != nullptr) {
        // Qt swaps the "[*]" mark for an asterisk only in windows that track changes, so it is cut
        // out here.
        box->setWindowTitle(parent->windowTitle().replace(QStringLiteral("[*]"), QString()));
    }
    return box;
}

}  // namespace korveline::app
