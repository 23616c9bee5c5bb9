#include "app/question_boxes.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QWidget>

#include "app/qt_text.h"
#include "app/title_width.h"

namespace korveline::app {
namespace {

// A message box as wide as its title needs (WidthForTitle): it fixes its size to its text
// as it is shown, no wider than its own limit, and widens after that where the title needs.
class QuestionBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const int least = WidthForTitle(*this);
        if (width() < least) {
            setFixedWidth(least);
        }
    }
};

// A warning box asking `question` as plain text, titled as `parent` is (when there is one)
// without the placeholder of its unsaved mark; its buttons are the caller's.
std::unique_ptr<QMessageBox> MakeQuestionBox(std::u16string_view question, QWidget* parent) {
    auto box = std::make_unique<QuestionBox>(parent);
    box->setIcon(QMessageBox::Warning);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(question));
    if (parent != nullptr) {
        box->setWindowTitle(parent->windowTitle().replace(QStringLiteral("[*]"), QString()));
    }
    return box;
}

// The application's style, except that access keys are always underlined: Windows
// underlines them only once Alt is pressed, and a person should see which key answers.
class UnderlinedAccessKeys final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_UnderlineShortcut) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// Shows the access keys of the box's buttons underlined, whatever the platform.
void UnderlineAccessKeys(QMessageBox& box) {
    auto* style = new UnderlinedAccessKeys;
    style->setParent(&box);
    for (QAbstractButton* button : box.buttons()) {
        button->setStyle(style);
    }
}

}  // namespace

std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent) {
    auto box = MakeQuestionBox(kCloseQuestion, parent);
    box->setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // The platform's captions carry no access keys; these do, the same on every platform.
    box->button(QMessageBox::Save)->setText(QStringLiteral("&Save"));
    box->button(QMessageBox::Discard)->setText(QStringLiteral("&Discard"));
    box->button(QMessageBox::Cancel)->setText(QStringLiteral("&Cancel"));
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    UnderlineAccessKeys(*box);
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
    cancel->setText(QStringLiteral("&Cancel"));
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    UnderlineAccessKeys(*box);
    return box;
}

}  // namespace korveline::app
