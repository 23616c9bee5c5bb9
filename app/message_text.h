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
/// It stays quick for a text of millions of characters, with or without blanks: the text
/// is held in paragraphs of at most kMessagePieceUnits units, which the view lays out only
/// when they come into sight. A paragraph ends where the text breaks its line (LF, CR,
/// CR LF, U+2029) and, in a longer stretch, at the last blank before the limit or, without
/// one, between two characters; only there may a line end earlier than wrapping would end it.
class MessageText final : public QPlainTextEdit {
public:
    explicit MessageText(const QString& text, QWidget* parent = nullptr);

    /// The message, exactly as given.
    const QString& Text() const { return text_; }

    /// The part of the message that is selected, exactly.
    QString SelectedText() const;

    /// The height of the message wrapped at `width` pixels, as this view lays it out, or
    /// a value over `limit` as soon as it is known to be taller than `limit`.
    int HeightForWidth(int width, int limit) const;

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    // The message's unit at the document's position `position`.
    qsizetype TextIndex(int position) const;

    QString text_;
    // The message's index of each paragraph's first unit, in order.
    std::vector<qsizetype> starts_;
};

/// The longest paragraph MessageText lays out at once, in UTF-16 units.
inline constexpr qsizetype kMessagePieceUnits = 8192;

}  // namespace korveline::app
