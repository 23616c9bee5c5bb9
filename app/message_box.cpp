#include "app/message_box.h"

#include <algorithm>

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>

#include "app/message_text.h"
#include "app/message_text_accessible.h"
#include "app/qt_text.h"
#include "app/questions.h"

namespace korveline::app {
namespace {

// Qt's message box makes its text no wider than this, nor than half the screen.
constexpr int kMaxLineWidth = 500;
// Room for the label's own margins inside the box's.
constexpr int kLineSlack = 16;
// The text takes at most this part of the screen's height; a longer text scrolls.
constexpr int kMaxTextHeightPercent = 60;
// A longer text is never shown in the box's label, whose layout of a long text, all of it
// at once, would keep the box from showing for seconds or, for a text without blanks,
// minutes.
constexpr qsizetype kMaxLabelUnits = 2000;
// A text of more units than this is taller than the box's limit in any font that can be
// read (it would take a line of 500 characters), so it scrolls without being measured.
constexpr qsizetype kSurelyTallUnits = 16384;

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

// True when the box's own label can show `text`: a short text whose every word fits a
// line of `width` pixels and whose lines fit `max_height`, made only of characters that
// the label gives back unchanged when copied (no control character but LF and tab, no
// U+00A0, U+2028 or U+2029).
bool FitsLabel(const QString& text, const QFontMetrics& metrics, int width, int max_height) {
    if (text.size() > kMaxLabelUnits) {
        return false;
    }
    for (const QChar c : text) {
        const bool control = c.category() == QChar::Other_Control && c != u'\n' && c != u'\t';
        if (control || c == QChar::Nbsp || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator) {
            return false;
        }
    }
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        const bool blank = text.at(start).isSpace();
        while (end < text.size() && text.at(end).isSpace() == blank) {
            ++end;
        }
        if (!blank && metrics.horizontalAdvance(text.mid(start, end - start)) > width) {
            return false;
        }
        start = end;
    }
    return metrics.boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX), Qt::TextWordWrap, text)
               .height()
           <= max_height;
}

// Puts a MessageText of the box's text, `width` pixels wide, in the place of the box's
// label: as tall as the text, or `max_height` and scrolling when the text is taller, so
// that the box, its button with it, stays on the screen and the whole text can be read.
void ShowInTextView(QMessageBox& box, int width, int max_height) {
    auto* label = box.findChild<QLabel*>(QLatin1String(kMessageBoxLabelName));
    if (label == nullptr || box.layout() == nullptr) {
        return;
    }
    auto* view = new MessageText(box.text(), &box);
    view->setObjectName(QString::fromUtf16(kMessageTextName.data(),
                                           static_cast<qsizetype>(kMessageTextName.size())));
    const int height = box.text().size() > kSurelyTallUnits
                           ? max_height + 1
                           : view->HeightForWidth(width, max_height);
    if (height > max_height) {
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        view->setFixedSize(width + view->verticalScrollBar()->sizeHint().width(), max_height);
    } else {
        // One pixel more: the view takes a text exactly as tall as itself for one that
        // needs scrolling.
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(width, height + 1);
    }
    // The box's own label stays, hidden, holding the text: sizing the box, Qt turns its
    // wrapping off and on again, and the box reads its text to a screen reader.
    delete box.layout()->replaceWidget(label, view);
    label->hide();
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(std::u16string_view text, QWidget* parent) {
    InstallMessageTextAccessibility();  // before the box's label has an accessible face
    auto box = std::make_unique<ScreenCentredBox>(parent);
    box->setWindowTitle(ToQString(kMessageBoxTitle));
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    // The box's lines are at most half the screen wide (Qt's own limit is narrower
    // still).
    const QScreen* screen = box->screen();
    const int line =
        std::min(screen != nullptr ? screen->availableGeometry().width() / 2 : 640, kMaxLineWidth);
    const QMargins margins =
        box->layout() != nullptr ? box->layout()->contentsMargins() : QMargins();
    const int text_width = line - margins.left() - margins.right() - kLineSlack;
    const int max_height = (screen != nullptr ? screen->availableGeometry().height() : 768)
                           * kMaxTextHeightPercent / 100;
    box->setText(ToQString(text));
    if (!FitsLabel(box->text(), box->fontMetrics(), text_width, max_height)) {
        ShowInTextView(*box, text_width, max_height);
    }
    // Our own caption: a platform's standard "OK" may carry an access key ("&OK").
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

void ShowMessage(std::u16string_view text) {
    CurrentQuestions().Tell(text);
}

}  // namespace korveline::app
