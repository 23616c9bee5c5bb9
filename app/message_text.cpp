#include "app/message_text.h"

#include <algorithm>
#include <cmath>

#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextLayout>

namespace korveline::app {
namespace {

// A paragraph of the document may end at a blank this far back from its limit at most;
// farther back, it ends between two characters at the limit.
constexpr qsizetype kBlankLookBack = 1024;
// The characters around a cut that are enough to find a boundary between two of them.
constexpr qsizetype kGraphemeWindow = 32;

// The characters that end a paragraph when a document takes plain text: LF, CR (and the
// pair CR LF), U+2029, and the two that mark frames.
bool IsParagraphBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0)
           || c == QChar(0xFDD1);
}

// Where a paragraph that starts at `start` and may not go past `limit` ends, for a text
// that goes on after `limit`: after the last blank before the limit, or else at the
// boundary between two characters (graphemes) at or before it.
qsizetype CutPoint(const QString& text, qsizetype start, qsizetype limit) {
    for (qsizetype i = limit; i > std::max(start, limit - kBlankLookBack); --i) {
        if (text.at(i - 1).isSpace()) {
            return i;
        }
    }
    const qsizetype from = std::max(start, limit - kGraphemeWindow);
    const qsizetype to = std::min(text.size(), limit + kGraphemeWindow);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + from,
                                  to - from);
    graphemes.setPosition(limit - from);
    const qsizetype boundary =
        graphemes.isAtBoundary() ? limit - from : graphemes.toPreviousBoundary();
    return boundary > 0 ? from + boundary : limit;
}

}  // namespace

MessageText::MessageText(const QString& text, QWidget* parent)
    : QPlainTextEdit(parent), text_(text) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    document()->setDocumentMargin(0);
    QPalette colours = palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, colours.color(group, QPalette::Window));
        colours.setColor(group, QPalette::Text, colours.color(group, QPalette::WindowText));
    }
    setPalette(colours);

    QString shown;
    shown.reserve(text.size() + text.size() / kMessagePieceUnits + 1);
    qsizetype start = 0;
    while (true) {
        starts_.push_back(start);
        const qsizetype limit = std::min(text.size(), start + kMessagePieceUnits);
        qsizetype end = start;
        while (end < limit && !IsParagraphBreak(text.at(end))) {
            ++end;
        }
        if (end == limit && end < text.size() && !IsParagraphBreak(text.at(end))) {
            end = CutPoint(text, start, limit);
        }
        shown += QStringView(text).mid(start, end - start);
        if (end == text.size()) {
            break;
        }
        shown += QChar::ParagraphSeparator;
        if (IsParagraphBreak(text.at(end))) {
            const bool crlf =
                text.at(end) == u'\r' && end + 1 < text.size() && text.at(end + 1) == u'\n';
            end += crlf ? 2 : 1;
        }
        start = end;
    }
    setPlainText(shown);
}

QString MessageText::SelectedText() const {
    const QTextCursor cursor = textCursor();
    const qsizetype from = TextIndex(cursor.selectionStart());
    return text_.mid(from, TextIndex(cursor.selectionEnd()) - from);
}

int MessageText::HeightForWidth(int width, int limit) const {
    // As the view lays out a paragraph: each line as wide as the view, its leading
    // included, one below the other.
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && height <= limit;
         block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            height += line.height();
            if (line.leading() < 0) {
                height += std::ceil(line.leading());
            }
        }
        layout.endLayout();
    }
    return static_cast<int>(std::ceil(height));
}

QMimeData* MessageText::createMimeDataFromSelection() const {
    auto* mime = new QMimeData;
    mime->setText(SelectedText());
    return mime;
}

qsizetype MessageText::TextIndex(int position) const {
    const QTextBlock block = document()->findBlock(position);
    if (!block.isValid()) {
        return text_.size();
    }
    const auto paragraph = static_cast<std::size_t>(block.blockNumber());
    return std::min(text_.size(), starts_.at(paragraph) + (position - block.position()));
}

}  // namespace korveline::app
