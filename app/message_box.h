#pragma once

#include <memory>
#include <string_view>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMessageBox;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// Tells `text` to the person (Questions::Tell of CurrentQuestions): the real dialogs show
/// it in the modal message box (MakeMessageBox) and return when the person has closed it;
/// while it is open the windows of the program take no input.
void ShowMessage(std::u16string_view text);

/// The box ShowMessage shows, not yet shown: `text` as plain text, wrapped at word
/// boundaries into lines no wider than half the screen, a word wider than a line broken
/// where the line ends, so the whole text is always in view; a text taller than most of
/// the screen scrolls inside the box, which stays on the screen; a title that reads as
/// empty; no icon; one button "OK" that is both the default and the escape button. When
/// shown it is centred on the screen. `parent` may be null.
/// The box's text() is `text`, unchanged. A short text whose words all fit a line is in
/// the box's own label; any other is in a MessageText (message_text.h) named
/// kMessageTextName, which wraps inside words without adding to the text and shows within
/// a moment for any length.
std::unique_ptr<QMessageBox> MakeMessageBox(std::u16string_view text, QWidget* parent);

/// The object name of the MessageText that shows a long text in the box.
inline constexpr std::u16string_view kMessageTextName = u"korveline_msgbox_text";

/// The title the box carries. It is one blank rather than the empty text because the
/// window system bridge would show the program's name in place of an empty title.
inline constexpr std::u16string_view kMessageBoxTitle = u" ";

}  // namespace korveline::app
