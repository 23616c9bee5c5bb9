#include "app/message_box.h"

#include <utility>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "app/qt_text.h"

namespace korveline::app {
namespace {

// Qt centres a box over its parent window; this one goes to the middle of the screen the
// box is on. The move happens in the show event, before the window is mapped, so the box
// never appears elsewhere first.
class ScreenCentredBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // sizes the box to its text first
        if (const QScreen* where = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(where->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

MessageBoxFn& Hook() {
    static MessageBoxFn hook;
    return hook;
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(std::u16string_view text, QWidget* parent) {
    auto box = std::make_unique<ScreenCentredBox>(parent);
    box->setWindowTitle(ToQString(kMessageBoxTitle));
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(ToQString(text));
    // Our own caption: a platform's standard "OK" may carry an access key ("&OK").
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

void ShowMessage(std::u16string_view text) {
    if (const MessageBoxFn hook = Hook()) {  // a copy: the hook may replace itself
        hook(text);
        return;
    }
    const std::unique_ptr<QMessageBox> box = MakeMessageBox(text, QApplication::activeWindow());
    box->exec();
}

MessageBoxFn SetMessageBoxHook(MessageBoxFn hook) {
    return std::exchange(Hook(), std::move(hook));
}

}  // namespace korveline::app
