#pragma once

namespace korveline::app {

/// Makes a screen reader read a MessageText (message_text.h) as the message itself: its
/// value, its characters, its selection and its cursor are those of the message, whatever
/// paragraphs and line separators the view lays it out in. A message box's own label
/// (kMessageBoxLabelName) that is hidden for a MessageText showing its text in its place
/// is, to a screen reader and a magnifier, where that MessageText is. Once for the
/// program, before the first message box is made; every MessageText calls it too.
void InstallMessageTextAccessibility();

/// The object name Qt gives the label of a message box that holds its text.
inline constexpr const char* kMessageBoxLabelName = "qt_msgbox_label";

}  // namespace korveline::app
