#pragma once

// The boxes of the two questions the window asks a person before it lets go of something:
// closing with unsaved changes, and saving over another file.

#include <memory>
#include <string>
#include <string_view>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMessageBox;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// The question asked when the window with unsaved changes is being closed.
inline constexpr std::u16string_view kCloseQuestion =
    u"Save changes to the cash flows before closing?";

/// The box that asks kCloseQuestion (Questions::AskClose of the real dialogs), not yet
/// shown: kCloseQuestion as plain text, the buttons "&Save" (the default), "&Discard" and
/// "&Cancel" (the escape button; closing the box otherwise is Cancel too), their access
/// keys Alt+S, Alt+D and Alt+C underlined on every platform, the window's title, whole
/// (WidthForTitle).
std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent);

/// The question asked before Save writes over an existing file that is not the one the
/// table was last loaded from or saved to: "NAME already exists. Do you want to replace
/// it?", NAME being the file's name without its folder.
std::u16string ReplaceQuestion(std::u16string_view file_name);

/// The box that asks ReplaceQuestion (Questions::AskReplace of the real dialogs), not yet
/// shown: the question as plain text, the buttons "&Replace" and "&Cancel" (the default and
/// the escape button, so that a stray Return replaces nothing), their access keys
/// underlined on every platform, the window's title, whole (WidthForTitle).
std::unique_ptr<QMessageBox> MakeReplaceQuestion(std::u16string_view file_name, QWidget* parent);

}  // namespace korveline::app
