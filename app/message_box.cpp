#include "app/message_box.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBoundaryFinder>

#include "app/qt_text.h"

namespace korveline::app {
namespace {

// Qt's message box makes its text no wider than this, nor than half the screen.
constexpr int kMaxLineWidth = 500;
// Room for the label's own margins inside the box's.
constexpr int kLineSlack = 16;
// The text takes at most this part of the screen's height; a longer text scrolls.
constexpr int kMaxTextHeightPercent = 60;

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

// `text` with a break opportunity (U+200B, zero width space) between the characters of
// every word wider than `width` pixels in `metrics`, so that such a word breaks where a
// line ends instead of widening the box past its limit and being cut.
QString BreakLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        const bool blank = text.at(start).isSpace();
        while (end < text.size() && text.at(end).isSpace() == blank) {
            ++end;
        }
        const QString run = text.mid(start, end - start);
        if (blank || metrics.horizontalAdvance(run) <= width) {
            out += run;
        } else {
            QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, run);
            qsizetype from = 0;
            for (qsizetype to = characters.toNextBoundary(); to > 0;
                 to = characters.toNextBoundary()) {
                if (from > 0) {
                    out += kBreakOpportunity;
                }
                out += run.mid(from, to - from);
                from = to;
            }
        }
        start = end;
    }
    return out;
}

// A text taller than `max_height` at `width` goes into a scroll area of that height, so
// that the box, its button with it, stays on the screen and the whole text can be read.
void ScrollTallText(QMessageBox& box, int width, int max_height) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (label == nullptr || box.layout() == nullptr) {
        return;
    }
    const QRect wrapped = label->fontMetrics().boundingRect(QRect(0, 0, width, QWIDGETSIZE_MAX),
                                                            Qt::TextWordWrap, label->text());
    if (wrapped.height() <= max_height) {
        return;
    }
    // The box's own label stays, hidden, holding the text: sizing the box, Qt turns its
    // wrapping off and on again, which the scrolled copy must not follow.
    auto* scrolled = new QLabel(label->text());
    scrolled->setObjectName(QStringLiteral("korveline_msgbox_scrolled_text"));
    scrolled->setTextFormat(Qt::PlainText);
    scrolled->setWordWrap(true);
    scrolled->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrolled->setTextInteractionFlags(label->textInteractionFlags());
    auto* scroll = new QScrollArea(&box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setWidgetResizable(true);
    scroll->setWidget(scrolled);
    delete box.layout()->replaceWidget(label, scroll);
    label->hide();
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width(), max_height);
}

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
    // The box's lines are at most half the screen wide (Qt's own limit is narrower
    // still); a word wider than a line is broken wherever the line ends.
    const QScreen* screen = box->screen();
    const int line =
        std::min(screen != nullptr ? screen->availableGeometry().width() / 2 : 640, kMaxLineWidth);
    const QMargins margins =
        box->layout() != nullptr ? box->layout()->contentsMargins() : QMargins();
    const int text_width = line - margins.left() - margins.right() - kLineSlack;
    box->setText(BreakLongWords(ToQString(text), box->fontMetrics(), text_width));
    ScrollTallText(*box, text_width,
                   (screen != nullptr ? screen->availableGeometry().height() : 768)
                       * kMaxTextHeightPercent / 100);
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
