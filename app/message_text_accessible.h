#pragma once

namespace korveline::app {

/// Makes a screen reader read a MessageText (message_text.h) as the message itself: its
/// value, its characters, its selection and its cursor are those of the message, whatever
/// paragraphs and line separators the view lays it out in. Once for the program; every
/// MessageText calls it.
void InstallMessageTextAccessibility();

}  // namespace korveline::app
