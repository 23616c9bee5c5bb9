#pragma once

#include <vector>

#include <QPlainTextEdit>
#include <QString>

namespace korveline::app {

/// A message of any length shown as plain text that wraps at word boundaries, and
/// anywhere within a word wider than a line, without a character added to the text: what
/// is selected and copied (Ctrl+C, the context menu, the X selection) is that part of the
/// message exactly. Read-only and selectable by mouse and keyboard; no frame, the colours
/// of the window around it, so that it reads like a label.
///
/// It stays quick for a text of millions of characters, of any kind: the text is held in
/// paragraphs of at most kMessagePieceUnits units and a few dozen lines, which the view
/// lays out only when they come into sight. A paragraph ends at a line break of the text
/// where it can (LF, CR, CR LF, U+2028, U+2029), else at the last blank before its limit
/// or, without one, between two characters; only there may a line end earlier than
/// wrapping would end it. A long run of combining marks (or of other characters shaped
/// with the ones before them) is parted into short paragraphs too.
class MessageText final : public QPlainTextEdit {
public:
    explicit MessageText(const QString& text, QWidget* parent = nullptr);

    /// The message, exactly as given.
    const QString& Text() const { return text_; }

    /// The part of the message that is selected, exactly.
    QString SelectedText() const;

    /// The message's index of the unit at the document's position `position`, and back.
    /// A line break of the message that ends a paragraph of the document (and is not
    /// shown) is at the end of that paragraph.
    qsizetype TextIndex(int position) const;
    int DocumentPosition(qsizetype index) const;

    /// The height of the message wrapped at `width` pixels, as this view lays it out, or
    /// a value over `limit` as soon as it is known to be taller than `limit`.
    int HeightForWidth(int width, int limit) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString text_;
    // The message's index of each paragraph's first unit, in order.
    std::vector<qsizetype> starts_;
};

/// The longest paragraph MessageText lays out at once, in UTF-16 units.
inline constexpr qsizetype kMessagePieceUnits = 8192;

}  // namespace korveline::app
