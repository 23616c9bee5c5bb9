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

#include "app/message_text_accessible.h"

namespace korveline::app {
namespace {

// A paragraph of the document ends at a line break of the text, or else at a blank, this
// far back from its limit at most; farther back, it ends between two characters at the
// limit.
constexpr qsizetype kLookBack = 1024;
// A paragraph ends at the line break of the text that would make it this many lines or
// more: its lines are laid out together whenever one of them comes into sight.
constexpr int kMaxParagraphBreaks = 64;
// A paragraph ends after this many units in a row that take no width or join the ones
// before them, so that an endless combining sequence is laid out a little at a time.
constexpr qsizetype kMaxJoiningRun = 256;
// A paragraph ends inside a character (grapheme: a letter with its marks, a syllable of
// jamo...) of more units than this, for the same reason.
constexpr qsizetype kMaxCharacterUnits = 64;
// The characters around a cut that are enough to find a boundary between two of them.
constexpr qsizetype kGraphemeWindow = 32;

// The characters that break a line of the text: LF, CR (CR LF is one break), U+2028 and
// U+2029.
bool IsLineBreak(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Makes `shown`, a copy of a paragraph of the text, what the document shows of it, one
// unit for one, so that a position in a paragraph is a position in the message: a line
// break as U+2028, which breaks the line without ending the paragraph, and the CR of
// CR LF as U+200B, zero width; the two characters that a document takes for frame marks
// as U+FFFD; any other as it is.
void ShowInParagraph(QChar* shown, qsizetype size) {
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = shown[i];
        if (c.unicode() > u'\r' && c.unicode() < 0x2028) {
            continue;  // the usual text, quickly
        }
        if (c == u'\r' && i + 1 < size && shown[i + 1] == u'\n') {
            shown[i] = QChar(0x200B);
        } else if (IsLineBreak(c)) {
            shown[i] = QChar::LineSeparator;
        } else if (c == QChar(0xFDD0) || c == QChar(0xFDD1)) {
            shown[i] = QChar::ReplacementCharacter;
        }
    }
}

// True for the units that take no room on a line of their own or are shaped together
// with the ones before them (combining marks, format and control characters, conjoining
// jamo): a long run of them is laid out as one piece of one line, at a cost that grows
// faster than the run.
bool JoinsOrTakesNoWidth(QChar c) {
    if (c.unicode() < 0x0300) {  // Latin, with no mark among them: the usual text, quickly
        return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)
               || c.unicode() == 0xAD;
    }
    switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_SpacingCombining:
        case QChar::Mark_Enclosing:
        case QChar::Other_Format:
        case QChar::Other_Control:
            return true;
        default: {
            const char16_t u = c.unicode();
            return (u >= 0x1100 && u <= 0x11FF) || (u >= 0xA960 && u <= 0xA97F)
                   || (u >= 0xD7B0 && u <= 0xD7FF);
        }
    }
}

// Where a paragraph that starts at `start` ends (`end`) and where the next one starts
// (`next`). At the kMaxParagraphBreaks-th line break of the text (its units end the
// paragraph and are not shown). After kMaxJoiningRun units in a row that join
// (JoinsOrTakesNoWidth), or
// kMaxCharacterUnits units into a character that has more: there. Else, within kMessagePieceUnits
// units: the whole rest of the text; else a line break of the text (its units end the paragraph and
// are not shown), the last blank, or the boundary between two characters (graphemes) at or before
// the limit.
struct Cut {
    qsizetype end;
    qsizetype next;
};

Cut CutAfter(const QString& text, qsizetype start) {
    const qsizetype end = std::min(text.size(), start + kMessagePieceUnits);
    qsizetype run = 0;
    int breaks = 0;
    for (qsizetype i = start; i < end; ++i) {
        const QChar c = text.at(i);
        run = JoinsOrTakesNoWidth(c) ? run + 1 : 0;
        if (run > kMaxJoiningRun) {
            return {i, i};
        }
        const bool lf_of_crlf = c == u'\n' && i > start && text.at(i - 1) == u'\r';
        if (IsLineBreak(c) && !lf_of_crlf && i > start && ++breaks == kMaxParagraphBreaks) {
            const bool crlf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
            return {i, crlf ? i + 2 : i + 1};
        }
    }
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text.constData() + start,
                                   end - start);
    for (qsizetype from = 0, to = characters.toNextBoundary(); to > 0;
         from = to, to = characters.toNextBoundary()) {
        if (to - from > kMaxCharacterUnits) {
            return {start + from + kMaxCharacterUnits, start + from + kMaxCharacterUnits};
        }
    }
    const qsizetype limit = start + kMessagePieceUnits;
    if (limit >= text.size()) {
        return {text.size(), text.size()};
    }
    const qsizetype back = std::max(start + 1, limit - kLookBack);
    for (qsizetype i = limit; i > back; --i) {
        if (IsLineBreak(text.at(i - 1))) {
            const bool crlf = text.at(i - 1) == u'\r' && text.at(i) == u'\n';
            const bool lf_of_crlf = text.at(i - 1) == u'\n' && text.at(i - 2) == u'\r';
            if (lf_of_crlf) {
                return {i - 2, i};
            }
            return {i - 1, crlf ? i + 1 : i};
        }
    }
    for (qsizetype i = limit; i > back; --i) {
        if (text.at(i - 1).isSpace()) {
            return {i, i};
        }
    }
    const qsizetype from = std::max(start, limit - kGraphemeWindow);
    const qsizetype to = std::min(text.size(), limit + kGraphemeWindow);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData() + from,
                                  to - from);
    graphemes.setPosition(limit - from);
    const qsizetype boundary =
        graphemes.isAtBoundary() ? limit - from : graphemes.toPreviousBoundary();
    const qsizetype cut = boundary > 0 ? from + boundary : limit;
    return {cut, cut};
}

}  // namespace

MessageText::MessageText(const QString& text, QWidget* parent)
    : QPlainTextEdit(parent), text_(text) {
    InstallMessageTextAccessibility();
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
        const Cut cut = CutAfter(text, start);
        const qsizetype at = shown.size();
        shown += QStringView(text).mid(start, cut.end - start);
        ShowInParagraph(shown.data() + at, cut.end - start);
        if (cut.end == text.size()) {
            break;
        }
        shown += u'\n';  // the paragraph ends
        start = cut.next;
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
        for (QTextLine line = layout.createLine(); line.isValid() && height <= limit;
             line = layout.createLine()) {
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

int MessageText::DocumentPosition(qsizetype index) const {
    index = std::clamp<qsizetype>(index, 0, text_.size());
    const auto paragraph = std::upper_bound(starts_.begin(), starts_.end(), index) - 1;
    const QTextBlock block =
        document()->findBlockByNumber(static_cast<int>(paragraph - starts_.begin()));
    const qsizetype offset = std::min<qsizetype>(index - *paragraph, block.length() - 1);
    return block.position() + static_cast<int>(offset);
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
