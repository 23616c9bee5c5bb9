#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMessageBox;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// What a person answers when the window with unsaved changes is being closed.
enum class CloseAnswer { kSave, kDiscard, kCancel };

/// The question asked then.
inline constexpr std::u16string_view kCloseQuestion =
    u"Save changes to the cash flows before closing?";

/// Asks kCloseQuestion in a modal box over `parent` and returns the answer; closing the box
/// otherwise (Escape, its close button) is Cancel.
/// Tests replace what this does with SetCloseQuestionHook.
CloseAnswer AskBeforeClosing(QWidget* parent);

/// What AskBeforeClosing does.
using CloseQuestionFn = std::function<CloseAnswer(QWidget* parent)>;

/// Makes `hook` what AskBeforeClosing calls; an empty function restores the real box.
/// Gives the previous hook (empty for the real box).
CloseQuestionFn SetCloseQuestionHook(CloseQuestionFn hook);

/// The box AskBeforeClosing shows, not yet shown: kCloseQuestion as plain text, the buttons
/// Save (the default), Discard and Cancel (the escape button), the window's title.
std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent);

}  // namespace korveline::app
